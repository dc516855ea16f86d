#pragma once

// Builds the search index, the key index and the lookup index of a bank that
// lacks them (one made by an older version or by hand), or catches the key
// and lookup indexes up with many rows changed by another program, on a
// thread and a connection of its own, a part at a time, so that the bank
// opens at once and the window never waits. Until the search index is
// complete, searches scan the table; until the key index is, duplicate
// checks compare the rows not keyed yet by their texts; until the lookup
// index is, lookups find the rows folded so far. A build stopped by the end
// of the program, or by a kill, keeps every part it committed and the next
// start takes it up from there (search_index.h, key_index.h, lookup_index.h).

#include "questionbank/store/bank_access.h"

#include <QObject>
#include <atomic>
#include <memory>

namespace platform {
class WorkThread;
}

namespace questionbank {

class IndexBuilder : public QObject {
    Q_OBJECT
public:
    // Builds on the bank at `bank` (the one the program holds open).
    explicit IndexBuilder(BankAddress bank, QObject *parent = nullptr);
    // Stops the build at once and waits for its thread.
    ~IndexBuilder() override;

    void Start();
    bool Running() const { return running_; }

    // Rows per transaction (tests make it small to see many parts).
    void SetPartRows(int rows) { partRows_ = rows; }

signals:
    // Share of the rows indexed so far, 0 to 100.
    void Progress(int percent);
    // The build ended: `built` true when the index is complete, false when
    // it was stopped or the engine could not build it (searches go on
    // scanning the table).
    void Finished(bool built);

private:
    bool Build();

    BankAddress bank_;
    int partRows_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::unique_ptr<platform::WorkThread> thread_;
};

} // namespace questionbank
