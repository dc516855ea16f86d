#include "app/app_windows.h"

void CreateWindows(AppWindows &windows, const QString &bankFolder)
{
    windows.FormBaby = std::make_unique<TFormBaby>(bankFolder);
    platform::db::Connection &connection = *windows.FormBaby->ADOConnection1;
    windows.FormAdd = std::make_unique<TFormAdd>(connection, windows.FormBaby.get());
    windows.FormDao = std::make_unique<TFormDao>(connection);
    windows.FormAdd->SetImportDialog(windows.FormDao.get());
    windows.FormBoli = std::make_unique<TFormBoli>(connection, windows.FormBaby.get());
    windows.FormBaby->SetDialogs(windows.FormAdd.get(), windows.FormBoli.get());
}
