#include "questionbank/bank_care/bank_merge_action.h"

#include "platform/db/connection.h"
#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "platform/work_thread.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/worker_connection.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>
#include <atomic>

namespace questionbank {

namespace {

// ---- texts ----
const QString kMergeText = QStringLiteral("合并题库");
const QString kCancelText = QStringLiteral("取消");
const QString kFileFilter = QStringLiteral("题库或题目文件 (*.db *.mdb *.txt);;所有文件 (*)");
const QString kAsk = QStringLiteral("把“%1”中题库还没有的题目（题目和答案都相同的算已有）合并进题库吗？");
const QString kOpenBank = QStringLiteral("“%1”就是正在使用的题库，不用合并。");
const QString kOneFile = QStringLiteral("一次只能合并一个文件，请只拖入一个文件。");
const QString kBusy = QStringLiteral("正在合并题库，请等它完成后再合并下一个文件。");
const QString kDone = QStringLiteral("合并完毕：新增%1条，跳过%2条（题库中已有或重复）。");
const QString kLinesWithoutPlus = QStringLiteral("另有%1行没有“+”，没有读入。");
const QString kFailed = QStringLiteral("没有合并任何题目：%1");

// How long a closing window waits for a merge it has told to stop.
constexpr int kStopWaitMs = 3000;

// The local files of a drag; none when anything else is dragged.
QStringList LocalFiles(const QMimeData *mime)
{
    QStringList files;
    if (mime == nullptr || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

bool SameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

// What a merge came to: its rows added and skipped, and the lines of a text
// file it left out.
struct BankMergeAction::MergeOutcome {
    MergeResult result;
    int linesWithoutPlus = 0;
};

BankMergeAction::BankMergeAction(platform::db::Connection &connection, QWidget *window)
    : QObject(window), connection_(connection), window_(window), action_(new QAction(kMergeText, this))
{
    action_->setObjectName(QStringLiteral("MergeBank"));
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
    // Controls taking drops of their own (a search box would take the
    // file's name as text) leave files to the merge.
    for (QWidget *child : window_->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
    // Queued, so that a menu the action sits in has closed before the file
    // dialog opens.
    connect(action_, &QAction::triggered, this,
            [this] { platform::RunGuarded([this] { ChooseFile(); }); }, Qt::QueuedConnection);
}

BankMergeAction::~BankMergeAction()
{
    if (thread_ == nullptr)
        return;
    *stop_ = true;
    thread_.reset(); // waits briefly (the merge's thread ending wait)
}

void BankMergeAction::ChooseFile()
{
    const QString path = QFileDialog::getOpenFileName(window_, kMergeText, QString(), kFileFilter);
    if (!path.isEmpty())
        MergeFile(path);
}

bool BankMergeAction::MergeFile(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    if (Running()) {
        platform::ShowMessage(kBusy);
        return false;
    }
    // Its own rows are all there; and a copy of the open bank could catch
    // it in the middle of a write.
    if (SameFile(path, AddressOf(connection_).path)) {
        platform::ShowMessage(kOpenBank.arg(name));
        return false;
    }
    if (platform::AskQuestion(kAsk.arg(name), {kMergeText, kCancelText}) != 0)
        return false;
    Start(path);
    return true;
}

// Reading a large bank and storing its rows take seconds: both run on a
// thread of their own, on a connection of its own to the bank. Whatever the
// thread meets, an error or anything else thrown, becomes the outcome's
// message; the outcome is taken up on this object's thread. The merge shares
// only its stop request with this object: a merge stuck in reading its file
// outlives a closing window.
void BankMergeAction::Start(const QString &path)
{
    action_->setEnabled(false);
    stop_ = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::make_unique<platform::WorkThread>(QStringLiteral("bank merge"), QThread::LowPriority);
    thread_->SetEndingWait(kStopWaitMs);
    thread_->RunThenCallback(
        this,
        [stop = stop_, path, bank = AddressOf(connection_)] {
            MergeOutcome outcome;
            const MergeSource source = ReadMergeSource(path);
            outcome.linesWithoutPlus = source.linesWithoutPlus;
            const auto connection = OpenWorkerConnection(bank, WorkerUse::Writing, [stop] { return stop->load(); });
            outcome.result = MergeRows(*connection, source.rows);
            return outcome;
        },
        [this](platform::Outcome<MergeOutcome> outcome) {
            platform::RunGuarded([&] { Report(std::move(outcome)); });
        });
    emit Started(path);
}

void BankMergeAction::Report(platform::Outcome<MergeOutcome> outcome)
{
    thread_.reset();
    action_->setEnabled(true);
    if (outcome.Failed()) {
        platform::ShowErrorBox(kFailed.arg(outcome.error->message()));
    } else {
        const MergeOutcome &merged = *outcome.value;
        QString said = kDone.arg(merged.result.added).arg(merged.result.skipped);
        if (merged.linesWithoutPlus > 0)
            said += kLinesWithoutPlus.arg(merged.linesWithoutPlus);
        platform::ShowMessage(said);
        if (merged.result.added > 0)
            emit QuestionsChanged();
    }
    emit Finished();
}

bool BankMergeAction::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (LocalFiles(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = LocalFiles(drop->mimeData());
        if (files.isEmpty())
            break;
        drop->acceptProposedAction();
        // After the drop has returned: the source of the drag waits for it.
        QMetaObject::invokeMethod(
            this,
            [this, files] {
                platform::RunGuarded([&] {
                    if (files.size() > 1)
                        platform::ShowMessage(kOneFile);
                    else
                        MergeFile(files.first());
                });
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace questionbank
