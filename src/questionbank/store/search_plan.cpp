/*
 * Plans a search once from the bank: the path follows whether a complete index exists, and t_faq's
 * largest rowid is taken at that moment. The other functions only read that plan and never query
 * the bank again.
 */
#include "questionbank/store/search_plan.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/store/search_index.h"

namespace questionbank {

namespace {

// A keyword found in at least this share of the rows a scan passed is read to
// the end by the scan.
constexpr double kScanShare = 0.05;

} // namespace

SearchPlan PlanSearch(platform::db::Connection &connection, const QString &keyword)
{
    SearchPlan plan;
    plan.keyword = keyword;
    plan.path = ChooseSearchPath(keyword, HasSearchIndex(connection));
    platform::db::Statement largest(connection, QStringLiteral("SELECT max(rowid) FROM t_faq"));
    if (largest.Step())
        plan.largestRowid = largest.ColumnInt(0);
    return plan;
}

SearchPath RestPath(const SearchPlan &plan, qsizetype hits, qint64 rowidsPassed)
{
    // Example: 60 hits over 1000 rowids passed is 6%, which is at least the 5% share, so the scan
    // carries on. When no rowids have been passed, the plan's own path is kept.
    if (rowidsPassed > 0 && double(hits) >= kScanShare * double(rowidsPassed))
        return ChooseScan(plan.keyword);
    return plan.path;
}

qint64 SplitPoint(const SearchPlan &plan, SearchPath restPath, qint64 after, qint64 splitRowids)
{
    if (restPath != SearchPath::Scan && restPath != SearchPath::Substring)
        return after;
    if (plan.largestRowid - after < splitRowids)
        return after;
    return after + (plan.largestRowid - after) / 2;
}

qsizetype ExpectedRest(const SearchPlan &plan, qsizetype hits, qint64 lastRowid)
{
    if (hits == 0 || lastRowid <= 0)
        return 0;
    const qint64 rest = plan.largestRowid - lastRowid;
    if (rest <= 0)
        return 0;
    // Example: 30 hits up to rowid 300, with a largest rowid of 1000, gives 30/300 × 700 = 70,
    // rounded half up.
    return qsizetype(double(hits) / double(lastRowid) * double(rest) + 0.5);
}

} // namespace questionbank
