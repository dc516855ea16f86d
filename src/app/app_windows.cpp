/*
 * Builds the program's windows in two stages on one AppWindows record. The first stage makes the
 * settings and the main window. The second makes the three dialogs and the lookup window, all on
 * the main window's database connection, and links them to each other and to the main window.
 * ShowAtStart shows the main window first and runs the second stage under the handler guard once
 * the first paint is done. CreateOtherWindows returns at once when there is no main window or when
 * the dialogs exist, so it can be called again.
 */
#include "app/app_windows.h"

#include "platform/first_paint.h"
#include "platform/handler_guard.h"

std::unique_ptr<QSettings> UserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Orvalin"), QStringLiteral("orvalin"));
}

void CreateMainWindow(AppWindows &windows, const questionbank::BankPlace &bank)
{
    // Settings that already exist are reused; only the first call creates them.
    if (!windows.Settings)
        windows.Settings = UserSettings();
    windows.FormBaby = std::make_unique<TFormBaby>(bank);
}

void CreateOtherWindows(AppWindows &windows, const questionbank::BankPlace &bank)
{
    // FormAdd marks that this stage has run already; without the main window there is no
    // connection to share.
    if (windows.FormBaby == nullptr || windows.FormAdd != nullptr)
        return;
    // Every window built below keeps this connection, which belongs to the main window.
    platform::db::Connection &connection = *windows.FormBaby->ADOConnection1;
    windows.FormAdd = std::make_unique<TFormAdd>(connection, windows.FormBaby.get());
    windows.FormDao = std::make_unique<TFormDao>(connection);
    windows.FormAdd->SetImportDialog(windows.FormDao.get());
    windows.FormBoli = std::make_unique<TFormBoli>(connection, windows.FormBaby.get());
    // The lambda holds its own copy of the folder, so the export directory does not depend on the
    // caller's `bank` staying alive.
    windows.FormBoli->ExportDirectory = [folder = bank.folder] { return folder; };
    windows.FormBaby->SetDialogs(windows.FormAdd.get(), windows.FormBoli.get());
    // Each dialog stays above the window it opens from, also when that one
    // is kept on top of every other window.
    windows.FormAdd->SetOwner(windows.FormBaby.get());
    // The import dialog opens from the add dialog, so that dialog, not the main window, is its
    // owner.
    windows.FormDao->SetOwner(windows.FormAdd.get());
    windows.FormBoli->SetOwner(windows.FormBaby.get());
    windows.FormLookup = std::make_unique<LookupWindow>(connection, *windows.Settings);
    windows.FormLookup->SetEditForm(windows.FormAdd.get());
    // Held as a raw pointer; AppWindows never deletes it.
    windows.ScreenReading = new ScreenReadingControls(*windows.FormLookup, *windows.Settings);
    windows.FormBaby->SetLookupWindow(windows.FormLookup.get());
    // The captured pointer stays valid only as long as FormLookup holds the window.
    windows.ShowQuickLookup = [lookup = windows.FormLookup.get()] { lookup->ShowForTyping(); };
}

void CreateWindows(AppWindows &windows, const questionbank::BankPlace &bank)
{
    CreateMainWindow(windows, bank);
    CreateOtherWindows(windows, bank);
}

void ShowAtStart(AppWindows &windows, const questionbank::BankPlace &bank)
{
    CreateMainWindow(windows, bank);
    windows.FormBaby->ShowFirst();
    // `bank` is copied into the callback because the caller's reference may be gone when the event
    // loop runs it; `windows` is captured by reference and must outlive the loop.
    platform::RunAfterFirstPaint(*windows.FormBaby, [&windows, bank] {
        platform::RunGuarded([&] { CreateOtherWindows(windows, bank); });
    });
}

void CreateWindows(AppWindows &windows, const QString &bankFolder)
{
    CreateWindows(windows, questionbank::BankPlace{bankFolder, questionbank::BankPlace::kProgramFolder});
}
