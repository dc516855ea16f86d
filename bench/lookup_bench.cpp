// The forgiving lookup (`LookUpQuestions`, as the window "速查" and
// `orvalin-bank find` call it) on banks of 10 000, 100 000 and 1 000 000
// generated questions and on the shipped bank. For sampled questions, the
// query is the question
//   (a) unchanged,
//   (b) with "？" and "?" swapped and blanks put in,
//   (c) in traditional characters,
//   (d) with 5 %, 10 %, 15 % and 25 % of its characters substituted, deleted
//       or inserted,
//   (e) followed by four answer options (the right one among them),
//   (f) as the pinyin initials of 3-5 consecutive Chinese characters of it.
// Figures: the share of queries whose first result carries the question's
// answer, and the median and 95th percentile time per query.
//
//   lookup_bench [--quick] [--size N] [--keep DIR]
//     --quick (or ORVALIN_BENCH_QUICK=1) skips the 1 000 000-question bank;
//     --size N measures only the generated bank of N questions;
//     --kind X only the queries of kind X (a letter a-f);
//     --keep DIR keeps each generated bank, its lookup index built, in DIR
//       and measures a copy of it on the next run instead of making it again
//       (the 1 000 000-question bank takes minutes to make).

#include "generated_questions.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/text_folding/text_fold.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using questionbank::QuestionRow;

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

constexpr int kSampled = 300; // questions per kind of query and bank

using benchbank::CommonCharacter;

// The questions the search benchmark measures on.
QList<QuestionRow> GenerateRows(int count)
{
    QRandomGenerator random(benchbank::kSeed);
    return benchbank::GenerateRows(count, random);
}

QList<QuestionRow> ShippedRows()
{
    QFile file(QStringLiteral(ORVALIN_SOURCE_DIR "/data/questions.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return questionbank::ParseQuestionLines(QString::fromUtf8(file.readAll()), questionbank::LineWithoutPlus::Skipped);
}

// Traditional characters for the queries of kind (c), from ICU.
class Traditional {
public:
    Traditional()
    {
        UErrorCode status = U_ZERO_ERROR;
        transform_.reset(icu::Transliterator::createInstance("Hans-Hant", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            transform_.reset();
    }
    QString operator()(const QString &text) const
    {
        if (!transform_)
            return text;
        icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        transform_->transliterate(s);
        return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
    }

private:
    std::unique_ptr<icu::Transliterator> transform_;
};

QString SwapMarksAddBlanks(const QString &question, QRandomGenerator &random)
{
    QString text;
    for (QChar c : question) {
        if (c == QChar(u'？'))
            text.append(QLatin1Char('?'));
        else if (c == QLatin1Char('?'))
            text.append(QChar(u'？'));
        else
            text.append(c);
        if (random.bounded(5) == 0)
            text.append(QLatin1Char(' '));
    }
    return text.endsWith(QChar(u'？')) || text.endsWith(QLatin1Char('?')) ? text : text + QChar(u'？');
}

// `share` of the characters substituted, deleted or inserted (at least one).
QString Changed(const QString &question, double share, QRandomGenerator &random)
{
    QString text = question;
    const int changes = std::max(1, int(double(question.size()) * share + 0.5));
    for (int i = 0; i < changes && !text.isEmpty(); ++i) {
        const int at = int(random.bounded(int(text.size())));
        switch (random.bounded(3)) {
        case 0: text[at] = CommonCharacter(random); break;
        case 1: text.remove(at, 1); break;
        default: text.insert(at, CommonCharacter(random)); break;
        }
    }
    return text;
}

QString WithOptions(const QString &question, const QString &answer, const QList<QuestionRow> &rows,
                    QRandomGenerator &random)
{
    QStringList options;
    for (int i = 0; i < 3; ++i)
        options.append(rows.at(int(random.bounded(int(rows.size())))).answer);
    options.insert(int(random.bounded(4)), answer);
    return question + QStringLiteral(" A.%1 B.%2 C.%3 D.%4").arg(options[0], options[1], options[2], options[3]);
}

// The initials of 3-5 consecutive Chinese characters; empty when the
// question has no such run.
QString InitialsRun(const QString &question, QRandomGenerator &random)
{
    const int length = 3 + int(random.bounded(3));
    QList<int> starts;
    for (int i = 0; i + length <= question.size(); ++i) {
        bool chinese = true;
        for (int k = i; k < i + length && chinese; ++k)
            chinese = question.at(k).unicode() >= 0x3400 && question.at(k).unicode() <= 0x9FFF;
        if (chinese)
            starts.append(i);
    }
    if (starts.isEmpty())
        return {};
    const int start = starts.at(int(random.bounded(int(starts.size()))));
    const QString initials = questionbank::PinyinInitials(question.mid(start, length));
    return initials.contains(QLatin1Char('.')) ? QString() : initials;
}

struct Kind {
    const char *label;
    std::function<QString(const QuestionRow &, QRandomGenerator &)> query;
};

double Milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double Percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(double(samples.size()) * p))];
}

// Makes the bank at `path` and builds its lookup index again as the first
// open of an older bank would, printing what each took.
void MakeBank(const QString &label, const QString &path, const QList<QuestionRow> &rows)
{
    QElapsedTimer timer;
    timer.start();
    questionbank::CreateBank(path, rows, kPassword);
    const double createMs = Milliseconds(timer);

    platform::db::Connection connection;
    questionbank::OpenBank(connection, path, kPassword);
    // What the first open of an older bank costs: the lookup index alone.
    platform::db::ExecuteScript(connection.Handle(), "DROP TABLE faq_lookup_pairs");
    timer.restart();
    questionbank::EnsureLookupIndex(connection);
    const double indexMs = Milliseconds(timer);
    std::printf("\n%s: %lld questions, bank with both indexes made in %.1f s (%.1f MB); "
                "the lookup index alone built in %.1f s\n",
                qPrintable(label), static_cast<long long>(rows.size()), createMs / 1000.0,
                double(QFileInfo(path).size()) / 1048576.0, indexMs / 1000.0);
}

// `keep`: the folder of kept banks, empty for none; `onlyKind`: the letter of
// the one kind of query to measure, empty for all.
void RunBank(const QString &label, const QList<QuestionRow> &rows, const QString &keep, const QString &onlyKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faq.db"));
    const QString kept = keep.isEmpty() ? QString()
                                        : QStringLiteral("%1/lookup-%2.db").arg(keep).arg(rows.size());
    if (!kept.isEmpty() && QFile::copy(kept, path)) {
        std::printf("\n%s: %lld questions, the bank kept in %s\n", qPrintable(label),
                    static_cast<long long>(rows.size()), qPrintable(kept));
    } else {
        MakeBank(label, path, rows);
        if (!kept.isEmpty() && QDir().mkpath(keep))
            QFile::copy(path, kept);
    }
    QElapsedTimer timer;
    platform::db::Connection connection;
    questionbank::OpenBank(connection, path, kPassword);

    Traditional traditional;
    const std::vector<Kind> kinds = {
        {"(a) unchanged", [](const QuestionRow &r, QRandomGenerator &) { return r.question; }},
        {"(b) ？/? and blanks", [](const QuestionRow &r, QRandomGenerator &g) { return SwapMarksAddBlanks(r.question, g); }},
        {"(c) traditional", [&](const QuestionRow &r, QRandomGenerator &) { return traditional(r.question); }},
        {"(d) 5 % changed", [](const QuestionRow &r, QRandomGenerator &g) { return Changed(r.question, 0.05, g); }},
        {"(d) 10 % changed", [](const QuestionRow &r, QRandomGenerator &g) { return Changed(r.question, 0.10, g); }},
        {"(d) 15 % changed", [](const QuestionRow &r, QRandomGenerator &g) { return Changed(r.question, 0.15, g); }},
        {"(d) 25 % changed", [](const QuestionRow &r, QRandomGenerator &g) { return Changed(r.question, 0.25, g); }},
        {"(e) four options", [&](const QuestionRow &r, QRandomGenerator &g) { return WithOptions(r.question, r.answer, rows, g); }},
        {"(f) pinyin initials", [](const QuestionRow &r, QRandomGenerator &g) { return InitialsRun(r.question, g); }},
    };

    std::printf("| bank | query | queries | right answer first | median ms | p95 ms |\n");
    std::printf("|---|---|---:|---:|---:|---:|\n");
    const int sampled = int(std::min<qsizetype>(kSampled, rows.size()));
    for (const Kind &kind : kinds) {
        if (!onlyKind.isEmpty() && !QLatin1String(kind.label).startsWith(QLatin1Char('(') + onlyKind))
            continue;
        QRandomGenerator random(7);
        std::vector<double> times;
        int right = 0;
        int asked = 0;
        for (int i = 0; i < sampled; ++i) {
            const QuestionRow &row = rows.at(sampled == rows.size() ? i : int(random.bounded(int(rows.size()))));
            const QString query = kind.query(row, random);
            if (query.isEmpty())
                continue;
            timer.restart();
            const QList<questionbank::LookupHit> hits = questionbank::LookUpQuestions(connection, query, 5);
            times.push_back(Milliseconds(timer));
            ++asked;
            if (!hits.isEmpty() && hits.front().answer == row.answer)
                ++right;
        }
        std::printf("| %s | %s | %d | %.1f %% | %.2f | %.2f |\n", qPrintable(label), kind.label, asked,
                    asked > 0 ? 100.0 * right / asked : 0.0, Percentile(times, 0.5), Percentile(times, 0.95));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"))
                       || qEnvironmentVariableIntValue("ORVALIN_BENCH_QUICK") != 0;
    const QStringList arguments = app.arguments();
    auto option = [&arguments](const char *name) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    const int onlySize = option("--size").toInt();
    const QString keep = option("--keep");
    const QString onlyKind = option("--kind");
    if (onlySize == 0)
        RunBank(QStringLiteral("shipped"), ShippedRows(), {}, onlyKind);
    for (int size : {10000, 100000, 1000000}) {
        if ((quick && size >= 1000000) || (onlySize != 0 && size != onlySize))
            continue;
        RunBank(QLocale(QLocale::English).toString(size).replace(QLatin1Char(','), QLatin1Char(' ')),
                GenerateRows(size), keep, onlyKind);
    }
    return 0;
}
