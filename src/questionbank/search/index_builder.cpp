#include "questionbank/search/index_builder.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/search_index.h"

#include <QThread>
#include <sqlite3.h>

namespace questionbank {

namespace {

// A part takes some tens of milliseconds: the program's own writes wait at
// most that long for the bank, and the build loses little when stopped.
constexpr int kPartRows = 4000;
// A part's pages stay in memory until it commits; written to the bank
// before, they would lock the readers out for the rest of the part.
constexpr const char *kPartCache = "PRAGMA cache_size = -65536";

int StopRequested(void *stop)
{
    return static_cast<std::atomic<bool> *>(stop)->load() ? 1 : 0;
}

} // namespace

IndexBuilder::IndexBuilder(const QString &connectionString, QObject *parent)
    : QObject(parent), connectionString_(connectionString), partRows_(kPartRows)
{
}

IndexBuilder::~IndexBuilder()
{
    stop_ = true;
    if (thread_ != nullptr)
        thread_->wait();
}

void IndexBuilder::Start()
{
    if (thread_ != nullptr)
        return;
    running_ = true;
    thread_ = QThread::create([this] { Build(); });
    thread_->setObjectName(QStringLiteral("index builder"));
    thread_->setParent(this);
    thread_->start(QThread::LowPriority);
}

// On the builder's thread. Progress and the end are reported queued, to the
// builder's own thread of birth.
void IndexBuilder::Build()
{
    auto report = [this](auto call) { QMetaObject::invokeMethod(this, call, Qt::QueuedConnection); };
    bool built = false;
    try {
        platform::db::Connection connection;
        connection.SetConnectionString(connectionString_);
        connection.SetOpenRules(BankOpenRules());
        connection.EnsureOpen();
        sqlite3 *db = connection.Handle();
        platform::db::ExecuteScript(db, kPartCache);
        sqlite3_progress_handler(db, 1000, StopRequested, &stop_);

        // The search index first (rows over the table), then the key index
        // (rows keyed), then the lookup index (rows folded): the progress
        // counts all three.
        const bool searchIndex = ReadIndexState(connection) != IndexState::Complete;
        qint64 tableRows = 0;
        if (searchIndex) {
            platform::db::Statement count(db, "SELECT count(*) FROM t_faq");
            count.Step();
            tableRows = count.ColumnInt(0);
        }
        const qint64 unkeyed = BeginKeyIndexBuild(connection);
        const qint64 noted = BeginLookupIndexBuild(connection);
        const qint64 total = tableRows + unkeyed + noted;
        qint64 done = 0;
        auto advance = [&](qint64 rows) {
            done += rows;
            const int percent = total > 0 ? int(qMin<qint64>(99, done * 100 / total)) : 99;
            report([this, percent] { emit Progress(percent); });
        };
        if (searchIndex) {
            qint64 front = BeginIndexBuild(connection);
            for (;;) {
                const IndexPart part = IndexRowsBelow(connection, front, partRows_);
                advance(part.rows);
                if (part.last)
                    break;
                front = part.front;
            }
            FinishIndexBuild(connection);
        }
        for (qint64 keyed; (keyed = CatchUpKeyPart(connection, partRows_)) > 0;)
            advance(keyed);
        // Folding takes longer per row than indexing: smaller parts keep
        // the program's own writes from waiting long.
        const int lookupPart = qMax(1, partRows_ / 4);
        for (qint64 folded; (folded = CatchUpLookupPart(connection, lookupPart)) > 0;)
            advance(folded);
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        built = true;
    } catch (...) {
        // Stopped, or an engine that cannot build the index (no full-text
        // module, a read-only bank, a full disk): searches keep scanning the
        // table. A stop asked for is no news; anything else is logged.
        if (!stop_)
            qWarning("orvalin：索引建立中止：%s",
                     qUtf8Printable(platform::ExceptionMessage(std::current_exception())));
    }
    report([this, built] {
        running_ = false;
        if (built)
            emit Progress(100);
        emit Finished(built);
    });
}

} // namespace questionbank
