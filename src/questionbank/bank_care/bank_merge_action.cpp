#include "questionbank/bank_care/bank_merge_action.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_merge.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QThread>
#include <QWidget>
#include <sqlite3.h>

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

// A merge's pages stay in memory until it commits; written to the bank
// before, they would lock the program's own searches out meanwhile.
constexpr const char *kMergeCache = "PRAGMA cache_size = -65536";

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

int StopRequested(void *stop)
{
    return static_cast<std::atomic<bool> *>(stop)->load() ? 1 : 0;
}

} // namespace

// What the merge's thread and the window share: the stop request and the
// outcome, read by the window once the thread has finished.
struct BankMergeAction::Run {
    std::atomic<bool> stop{false};
    MergeResult result;
    int linesWithoutPlus = 0;
    QString error; // empty when the merge was made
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
    run_->stop = true;
    if (thread_->wait(kStopWaitMs)) {
        delete thread_;
        return;
    }
    // The thread holds everything it uses; it deletes itself if the event
    // loop still runs when it ends, and ends with the process otherwise.
    thread_->disconnect(this);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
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
    if (SameFile(path, platform::db::ParseConnectionString(connection_.ConnectionString()).path)) {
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
// message; the outcome is taken up on this object's thread when the thread
// has finished.
void BankMergeAction::Start(const QString &path)
{
    action_->setEnabled(false);
    run_ = std::make_shared<Run>();
    thread_ = QThread::create([run = run_, path, connectionString = connection_.ConnectionString()] {
        try {
            const MergeSource source = ReadMergeSource(path);
            run->linesWithoutPlus = source.linesWithoutPlus;
            platform::db::Connection connection;
            connection.SetConnectionString(connectionString);
            connection.SetOpenRules(BankOpenRules());
            connection.EnsureOpen();
            platform::db::ExecuteScript(connection.Handle(), kMergeCache);
            sqlite3_progress_handler(connection.Handle(), 1000, StopRequested, &run->stop);
            run->result = MergeRows(connection, source.rows);
            sqlite3_progress_handler(connection.Handle(), 0, nullptr, nullptr);
        } catch (...) {
            run->error = platform::ExceptionMessage(std::current_exception());
        }
    });
    thread_->setObjectName(QStringLiteral("bank merge"));
    connect(thread_, &QThread::finished, this, [this] { platform::RunGuarded([this] { Report(); }); });
    thread_->start(QThread::LowPriority);
    emit Started(path);
}

void BankMergeAction::Report()
{
    thread_->wait(); // finished is sent just before the thread's very end
    delete thread_;
    thread_ = nullptr;
    const std::shared_ptr<Run> run = std::move(run_);
    action_->setEnabled(true);
    if (!run->error.isEmpty()) {
        platform::ShowErrorBox(kFailed.arg(run->error));
    } else {
        QString said = kDone.arg(run->result.added).arg(run->result.skipped);
        if (run->linesWithoutPlus > 0)
            said += kLinesWithoutPlus.arg(run->linesWithoutPlus);
        platform::ShowMessage(said);
    }
    if (run->result.added > 0)
        emit QuestionsChanged();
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
