/*
 * Gives this dialog the WinXP skin and a query of its own on the given connection; it opens
 * modeless, shown and raised above other windows.
 */
#include "questionbank/Frmboli.h"

#include "platform/db/query.h"

#include <QShowEvent>

TFormBoli::TFormBoli(platform::db::Connection &connection, QWidget *mainWindow)
    : platform::SkinWindow(platform::SkinStyle::WinXP), ADOTemp(std::make_unique<platform::db::Query>(connection)), mainWindow_(mainWindow)
{
}
// Defined here, where Query is a complete type, so ADOTemp can be freed.
TFormBoli::~TFormBoli() = default;
void TFormBoli::FormShow(QObject *) {}
void TFormBoli::suiButton1Click(QObject *) {}
void TFormBoli::suiButton2Click(QObject *) {}
void TFormBoli::suiButton3Click(QObject *) {}
void TFormBoli::ShowModeless() { show(); raise(); }
void TFormBoli::showEvent(QShowEvent *e) { platform::SkinWindow::showEvent(e); }
