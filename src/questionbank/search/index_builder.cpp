#include "questionbank/search/index_builder.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "platform/work_thread.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/search_index.h"
#include "questionbank/store/worker_connection.h"

namespace questionbank {

namespace {

// A part takes some tens of milliseconds: the program's own writes wait at
// most that long for the bank, and the build loses little when stopped.
constexpr int kPartRows = 4000;

} // namespace

IndexBuilder::IndexBuilder(BankAddress bank, QObject *parent)
    : QObject(parent), bank_(std::move(bank)), partRows_(kPartRows)
{
}

IndexBuilder::~IndexBuilder()
{
    stop_ = true;
    thread_.reset(); // waits for the build, which stops at once
}

void IndexBuilder::Start()
{
    if (thread_ != nullptr)
        return;
    running_ = true;
    thread_ = std::make_unique<platform::WorkThread>(QStringLiteral("index builder"), QThread::LowPriority);
    thread_->RunThenCallback(this, [this] { return Build(); }, [this](platform::Outcome<bool> outcome) {
        running_ = false;
        // Stopped, or an engine that cannot build the index (no full-text
        // module, a read-only bank, a full disk): searches keep scanning the
        // table. A stop asked for is no news; anything else is logged.
        const bool built = !outcome.Failed();
        if (!built && !stop_)
            qWarning("orvalin：索引建立中止：%s", qUtf8Printable(outcome.error->message()));
        if (built)
            emit Progress(100);
        emit Finished(built);
    });
}

// On the builder's thread. Progress is reported queued, to the builder's own
// thread of birth, ahead of the outcome.
bool IndexBuilder::Build()
{
    const auto connection = OpenWorkerConnection(bank_, WorkerUse::Writing, [this] { return stop_.load(); });

    // The search index first (rows over the table), then the key index (rows
    // keyed), then the lookup index (rows folded): the progress counts all
    // three.
    const bool searchIndex = ReadIndexState(*connection) != IndexState::Complete;
    qint64 tableRows = 0;
    if (searchIndex) {
        platform::db::Statement count(*connection, QStringLiteral("SELECT count(*) FROM t_faq"));
        count.Step();
        tableRows = count.ColumnInt(0);
    }
    const qint64 unkeyed = BeginKeyIndexBuild(*connection);
    const qint64 noted = BeginLookupIndexBuild(*connection);
    const qint64 total = tableRows + unkeyed + noted;
    qint64 done = 0;
    auto advance = [&](qint64 rows) {
        done += rows;
        const int percent = total > 0 ? int(qMin<qint64>(99, done * 100 / total)) : 99;
        QMetaObject::invokeMethod(this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
    };
    if (searchIndex) {
        qint64 front = BeginIndexBuild(*connection);
        for (;;) {
            const IndexPart part = IndexRowsBelow(*connection, front, partRows_);
            advance(part.rows);
            if (part.last)
                break;
            front = part.front;
        }
        FinishIndexBuild(*connection);
    }
    for (qint64 keyed; (keyed = CatchUpKeyPart(*connection, partRows_)) > 0;)
        advance(keyed);
    // Folding takes longer per row than indexing: smaller parts keep the
    // program's own writes from waiting long.
    const int lookupPart = qMax(1, partRows_ / 4);
    for (qint64 folded; (folded = CatchUpLookupPart(*connection, lookupPart)) > 0;)
        advance(folded);
    return true;
}

} // namespace questionbank
