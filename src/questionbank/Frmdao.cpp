#include "questionbank/Frmdao.h"

#include "platform/db/query.h"

#include <QShowEvent>

TFormDao::TFormDao(platform::db::Connection &connection, QWidget *parent)
    : platform::SkinWindow(platform::SkinStyle::WinXP, parent), ADOTemp(std::make_unique<platform::db::Query>(connection))
{
}
TFormDao::~TFormDao() = default;
void TFormDao::FormShow(QObject *) {}
void TFormDao::suiButton1Click(QObject *) {}
void TFormDao::suiButton2Click(QObject *) {}
void TFormDao::showEvent(QShowEvent *e) { platform::SkinWindow::showEvent(e); }
