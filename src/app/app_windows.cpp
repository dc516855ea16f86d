#include "app/app_windows.h"

void CreateWindows(AppWindows &windows, const questionbank::BankPlace &bank)
{
    windows.FormBaby = std::make_unique<TFormBaby>(bank);
    platform::db::Connection &connection = *windows.FormBaby->ADOConnection1;
    windows.FormAdd = std::make_unique<TFormAdd>(connection, windows.FormBaby.get());
    windows.FormDao = std::make_unique<TFormDao>(connection);
    windows.FormAdd->SetImportDialog(windows.FormDao.get());
    windows.FormBoli = std::make_unique<TFormBoli>(connection, windows.FormBaby.get());
    windows.FormBoli->ExportDirectory = [folder = bank.folder] { return folder; };
    windows.FormBaby->SetDialogs(windows.FormAdd.get(), windows.FormBoli.get());
    windows.ShowQuickLookup = [main = windows.FormBaby.get()] { main->BringToFront(); };
}

void CreateWindows(AppWindows &windows, const QString &bankFolder)
{
    CreateWindows(windows, questionbank::BankPlace{bankFolder, questionbank::BankPlace::kProgramFolder});
}
