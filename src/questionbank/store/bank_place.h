#pragma once

#include <QString>
#include <functional>

namespace questionbank {

// Where the question bank faq.db lives. A copy of the program in a folder of
// its own (a portable copy, the build folder) keeps its bank beside the
// executable; an installed program, whose folder the user cannot write, keeps
// the bank in the user's data folder.
struct BankPlace {
    enum Kind { kProgramFolder, kUserData };

    QString folder; // with a trailing separator
    Kind kind = kProgramFolder;

    // Where a bank delivered as faq.mdb is looked for, as a prefix for the
    // file name: empty (the current directory) for a bank beside the
    // executable, as a copy started from its own folder always did; the
    // bank's own folder for a bank in the user's data.
    QString DeliveryFolder() const { return kind == kUserData ? folder : QString(); }
};

// The folders the choice is made from.
struct BankSources {
    QString programFolder;  // the running executable's folder
    QString userDataFolder; // the user's data folder for this program
    QString installedBank;  // the default bank installed with the program, read-only; empty when none
};

// Whether a file can be made in `folder`: tries it, since permission bits do
// not tell about read-only mounts or access control lists.
bool FolderIsWritable(const QString &folder);
// Whether the existing file or folder at `path` can be written: a folder as
// above, a file by opening it for writing (which changes nothing in it).
bool PathIsWritable(const QString &path);

// The program's own folder when it can be written and either holds a bank
// it can write (a portable copy) or is no installed program (the build
// folder: no bank is installed beside it); otherwise the user's data folder.
// So an installed program keeps its bank in the user's data even where the
// user may write the installation (a prefix in the home folder), and a bank
// that cannot be written (in a read-only folder, or itself read-only), which
// could be neither opened nor added to, is copied to the user's data.
// `writable` stands for PathIsWritable, asked about the folder and its bank
// (tests decide it themselves).
BankPlace ChooseBankPlace(const BankSources &sources,
                          const std::function<bool(const QString &)> &writable = PathIsWritable);

// For a bank in the user's data folder that has none yet (and no faq.mdb or
// Temp.db from which the start-up would make one): makes the folder and puts
// a writable copy of the bank there, taken from the program's folder when it
// holds one, else from the installed default bank. The copy is made under
// another name and renamed when whole, so an interrupted first start leaves
// no half bank. Does nothing for a bank in the program's folder, or when
// there is nothing to copy. Raises platform::Error when the copy fails.
void PutFirstUserBank(const BankPlace &place, const BankSources &sources);

// The folders for the running program: its executable's folder, the
// platform's per-user application data folder, and the default bank
// installed beside the program's other data.
BankSources RunningProgramSources();

} // namespace questionbank
