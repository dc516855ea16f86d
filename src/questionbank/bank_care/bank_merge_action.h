#pragma once

// Merging another bank, or a file of question+answer lines, into the open
// bank from a window: the action "合并题库" (choose a file) and a file
// dropped onto the window. Either asks once, naming the file, then merges
// only the rows the bank does not hold yet (bank_merge.h) on a thread and a
// connection of its own, in one transaction, and says how many were added
// and skipped. A file that cannot be read changes nothing and gets one
// message.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QAction;
class QWidget;

namespace platform {
template <typename T>
struct Outcome;
class WorkThread;
} // namespace platform

namespace platform::db {
class Connection;
}

namespace questionbank {

class BankMergeAction : public QObject {
    Q_OBJECT
public:
    // Takes files dropped onto `window` (or any of its controls made
    // before) as files to merge into the bank `connection` is open on;
    // lives as long as `window`.
    BankMergeAction(platform::db::Connection &connection, QWidget *window);
    // Stops a merge still running (it changes nothing) and waits for it
    // briefly: a merge stuck in reading its file is left to end with the
    // program rather than hold the closing window.
    ~BankMergeAction() override;

    // "合并题库": asks for a file, then merges it (MergeFile).
    QAction *Action() const { return action_; }

    // Asks once and starts merging `path`; false when the player declined
    // or the file is refused before the merge starts (the open bank itself,
    // a merge still running). The outcome is shown when the merge ends.
    bool MergeFile(const QString &path);
    bool Running() const { return thread_ != nullptr; }

signals:
    // A merge of `path` began on its thread.
    void Started(const QString &path);
    // Rows were added.
    void QuestionsChanged();
    // A merge ended, its outcome shown.
    void Finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct MergeOutcome;

    void ChooseFile();
    void Start(const QString &path);
    void Report(platform::Outcome<MergeOutcome> outcome);

    platform::db::Connection &connection_;
    QWidget *window_;
    QAction *action_;
    std::unique_ptr<platform::WorkThread> thread_; // while a merge runs
    // Shared with the merge, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> stop_;
};

} // namespace questionbank
