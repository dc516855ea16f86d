#pragma once

#include <QString>
#include <QStringList>

// What `orvalin` is asked for on its command line.
struct LaunchOptions {
    bool lookup = false; // --lookup: show the quick-lookup window
    bool check = false;  // --check: start, print the bank and its count, end
    // Set when the program only prints `output` and ends with `exitCode`
    // (--help, --version, an unknown option).
    bool printAndExit = false;
    QString output;
    bool toErrorStream = false;
    int exitCode = 0;
};

// Reads the arguments (the program's name first). Options the GUI toolkit
// takes itself (such as -platform) are gone from them once the application
// object exists; `strict` says whether anything unknown is an error (false
// for the look at the raw arguments made before that).
LaunchOptions ParseCommandLine(const QStringList &arguments, bool strict = true);

// "Orvalin 1.9".
QString VersionText();

// What `orvalin --check` prints on its output: the bank's path, then the
// count the window shows, or, when the start failed, that the bank was not
// opened (the reasons, the start's messages, follow on the error stream).
QString CheckReport(const QString &bankPath, const QString &countText, bool opened);

// What a later launch says when the program running on `bankPath` does not
// take its request (`check`: the launch was `--check`).
QString BankInUseMessage(const QString &bankPath, bool check);
