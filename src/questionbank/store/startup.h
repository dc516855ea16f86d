#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class Connection;
}

namespace questionbank {

// The directory of the running executable, with a trailing separator; the
// bank faq.db lies there.
QString ExecutableDirectory();

// Full paths of the bank and of the scratch copy left by older start-ups.
QString BankPath(const QString &executableDir);
QString ScratchPath(const QString &executableDir);

// The steps of the start-up preparation, in order.
enum StartupStep {
    kRenameDelivery = 1, // faq.mdb -> faq.db in the delivery folder, never replacing
    kAdoptScratch,       // a whole left-over Temp.db becomes faq.db when faq.db is missing or cut short
    kRestoreHeader,      // Jet signature over bytes 0-15 of faq.db, in place
    kOpenConnection,     // connection pointed at faq.db and opened
    kDisguiseHeader,     // disguise header back over bytes 0-15, in place
    kRemoveScratch,      // a left-over Temp.db is deleted
};

// Prepares and opens the question bank in `executableDir` on `connection`.
// The file is never copied: only bytes 0-15 are rewritten in place, each
// write flushed to the disk, so that a start-up interrupted at any moment
// leaves a bank the next start-up opens intact. A file that is not a bank
// keeps every byte; a damaged faq.db is never deleted. Start-ups of several
// processes on one bank take turns (a lock file beside it). Errors (a header
// write, the opening) raise platform::Error and end the preparation at that
// step. Returns what the user should be told although the bank opened (a
// damaged faq.db kept aside, ...). `afterStep`, when set, is called after
// each step (tests interrupt there). A bank delivered as faq.mdb is renamed
// faq.db in `deliveryFolder` (a folder with a trailing separator; empty: the
// current directory).
QStringList PrepareQuestionBank(platform::db::Connection &connection, const QString &executableDir,
                                const std::function<void(StartupStep)> &afterStep = {},
                                const QString &deliveryFolder = QString());

} // namespace questionbank
