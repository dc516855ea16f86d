#pragma once

#include "app/Frmbaby.h"
#include "questionbank/Frmadd.h"
#include "questionbank/Frmboli.h"
#include "questionbank/Frmdao.h"

#include <functional>
#include <memory>

// The program's four windows. Members are declared in creation order, so they
// are destroyed last created first.
struct AppWindows {
    std::unique_ptr<TFormBaby> FormBaby;
    std::unique_ptr<TFormAdd> FormAdd;
    std::unique_ptr<TFormDao> FormDao;
    std::unique_ptr<TFormBoli> FormBoli;

    // Shows the quick-lookup window (`orvalin --lookup`, or a later launch
    // asking for it). Until a quick-lookup window is connected here, the main
    // window comes to the front instead.
    std::function<void()> ShowQuickLookup;
};

// Creates the main window on the bank at `bank` (which prepares and opens the
// question bank), then the three dialogs, hidden, with their queries on the
// main window's connection, and tells the windows of each other. Exports are
// written beside the bank. An error escapes to the caller; windows created
// before it stay in `windows`.
void CreateWindows(AppWindows &windows, const questionbank::BankPlace &bank);
// The same for a bank in `bankFolder`, as one beside the executable.
void CreateWindows(AppWindows &windows, const QString &bankFolder);
