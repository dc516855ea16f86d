#pragma once

#include "app/Frmbaby.h"
#include "questionbank/Frmadd.h"
#include "questionbank/Frmboli.h"
#include "questionbank/Frmdao.h"

#include <memory>

// The program's four windows. Members are declared in creation order, so they
// are destroyed last created first.
struct AppWindows {
    std::unique_ptr<TFormBaby> FormBaby;
    std::unique_ptr<TFormAdd> FormAdd;
    std::unique_ptr<TFormDao> FormDao;
    std::unique_ptr<TFormBoli> FormBoli;
};

// Creates the main window (which prepares and opens the question bank in
// `bankFolder`), then the three dialogs, hidden, with their queries on the
// main window's connection, and tells the windows of each other. An error escapes to the
// caller; windows created before it stay in `windows`.
void CreateWindows(AppWindows &windows, const QString &bankFolder);
