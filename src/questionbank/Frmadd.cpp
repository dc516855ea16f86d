/*
 * Gives the add-question dialog the WinXP skin and a query of its own on the given connection;
 * showing keeps the skin window's handling.
 */
#include "questionbank/Frmadd.h"

#include "platform/db/query.h"

#include <QShowEvent>

TFormAdd::TFormAdd(platform::db::Connection &connection, QWidget *mainWindow)
    : platform::SkinWindow(platform::SkinStyle::WinXP), ADOQuestion(std::make_unique<platform::db::Query>(connection)), mainWindow_(mainWindow)
{
}
// Defined here, where Query is a complete type, so the owned query can be freed.
TFormAdd::~TFormAdd() = default;
void TFormAdd::FormShow(QObject *) {}
void TFormAdd::suiButton1Click(QObject *) {}
void TFormAdd::suiButton2Click(QObject *) {}
void TFormAdd::suiButton3Click(QObject *) {}
void TFormAdd::suiButton4Click(QObject *) {}
void TFormAdd::showEvent(QShowEvent *e) { platform::SkinWindow::showEvent(e); }
