#pragma once

#include "app/Frmbaby.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/quick_lookup/screen_reading_controls.h"

#include <QSettings>
#include <functional>
#include <memory>

// The program's windows: the main window, its three dialogs and the
// quick-lookup window, with the user's settings the last one keeps. Members
// are declared in creation order, so they are destroyed last created first.
struct AppWindows {
    std::unique_ptr<QSettings> Settings;
    std::unique_ptr<TFormBaby> FormBaby;
    std::unique_ptr<TFormAdd> FormAdd;
    std::unique_ptr<TFormDao> FormDao;
    std::unique_ptr<TFormBoli> FormBoli;
    std::unique_ptr<LookupWindow> FormLookup;
    // Reading the question off the screen, in the quick-lookup window (owned
    // by it).
    ScreenReadingControls *ScreenReading = nullptr;

    // Shows the quick-lookup window ready for typing (`orvalin --lookup`, or
    // a later launch asking for it).
    std::function<void()> ShowQuickLookup;
};

// The user's settings file (in the user's configuration directory).
std::unique_ptr<QSettings> UserSettings();

// Creates the main window on the bank at `bank` (which prepares and opens the
// question bank), then the three dialogs and the quick-lookup window, hidden,
// with their queries on the main window's connection, and tells the windows
// of each other. Exports are written beside the bank. An error escapes to the
// caller; windows created before it stay in `windows`.
void CreateWindows(AppWindows &windows, const questionbank::BankPlace &bank);
// The same in two steps: the main window (and the settings), then the others
// (nothing when they exist already or there is no main window).
void CreateMainWindow(AppWindows &windows, const questionbank::BankPlace &bank);
void CreateOtherWindows(AppWindows &windows, const questionbank::BankPlace &bank);
// A start: the main window created and shown (the show sequence), the other
// windows, which nobody sees first, created from the event loop once its
// first paint is on the screen. An error in the main window's creation
// escapes; one in the others' is shown in the standard error box.
void ShowAtStart(AppWindows &windows, const questionbank::BankPlace &bank);
// The same for a bank in `bankFolder`, as one beside the executable.
void CreateWindows(AppWindows &windows, const QString &bankFolder);
