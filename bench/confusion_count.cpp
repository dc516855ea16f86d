// Counts the characters the text recognizer takes for others: every question
// of the shipped bank drawn as game panels and as plain pictures of small
// text, read back, aligned character by character with the question drawn,
// and the Chinese characters read in place of others counted. Prints the
// pairs seen at least twice, most often first, one a line, in the form of
// data/confusable_characters.txt, and every pair with its count on the
// standard error.
//
//   confusion_count [--styles N]   (N drawings of each question, default 4)

#include "questionbank/reading/question_reading.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/text_folding/text_fold.h"
#include "support/game_panels.h"
#include "support/question_pictures.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kLeastCount = 2;

bool IsHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// The pairs (drawn, read) of characters a global alignment of the two texts
// puts in place of each other.
std::vector<std::pair<QChar, QChar>> Substitutions(const QString &drawn, const QString &read)
{
    const qsizetype n = drawn.size();
    const qsizetype m = read.size();
    std::vector<std::vector<int>> cost(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = 0; i <= n; ++i)
        cost[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        cost[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            cost[size_t(i)][size_t(j)] = std::min({cost[size_t(i - 1)][size_t(j)] + 1, cost[size_t(i)][size_t(j - 1)] + 1,
                                                  cost[size_t(i - 1)][size_t(j - 1)] + (drawn[i - 1] == read[j - 1] ? 0 : 1)});
    std::vector<std::pair<QChar, QChar>> pairs;
    qsizetype i = n, j = m;
    while (i > 0 && j > 0) {
        const int here = cost[size_t(i)][size_t(j)];
        if (here == cost[size_t(i - 1)][size_t(j - 1)] + (drawn[i - 1] == read[j - 1] ? 0 : 1)) {
            if (drawn[i - 1] != read[j - 1])
                pairs.emplace_back(drawn[i - 1], read[j - 1]);
            --i;
            --j;
        } else if (here == cost[size_t(i - 1)][size_t(j)] + 1) {
            --i;
        } else {
            --j;
        }
    }
    return pairs;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype stylesAt = args.indexOf(QLatin1String("--styles"));
    const int styles = stylesAt > 0 && stylesAt + 1 < args.size() ? std::max(1, args.at(stylesAt + 1).toInt()) : 4;

    QFile source(QStringLiteral(ORVALIN_SOURCE_DIR "/data/questions.txt"));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read data/questions.txt\n");
        return 1;
    }
    const QList<questionbank::QuestionRow> shipped =
        questionbank::ParseQuestionLines(QString::fromUtf8(source.readAll()), questionbank::LineWithoutPlus::Skipped);
    questionbank::TextRecognizer recognizer;

    std::map<std::pair<char16_t, char16_t>, int> counts;
    for (int i = 0; i < shipped.size(); ++i) {
        const QString question = shipped.at(i).question;
        for (int s = 0; s < styles; ++s) {
            QRandomGenerator random(quint32(i * 31 + s));
            QImage picture;
            if (s % 2 == 0) {
                readingtest::PanelStyle style;
                style.face = readingtest::Face(random.bounded(5));
                style.pixelSize = 11 + 2 * int(random.bounded(4));
                style.stroke = readingtest::Stroke(random.bounded(3));
                style.screenScale = random.bounded(2) == 0 ? 1.0 : 1.25;
                style.jpeg = random.bounded(2) == 1;
                style.seed = random.generate();
                picture = readingtest::DrawGamePanel(question, {"甲", "乙", "丙", "丁"}, style);
            } else {
                picture = readingtest::RenderQuestionPicture(
                    question, {12 + 2 * int(random.bounded(2)), random.bounded(2) == 1, random.bounded(2) == 1, {}});
            }
            const questionbank::PanelReading reading = questionbank::ReadQuestion(recognizer, picture);
            // The candidate closest to the question drawn.
            const QString drawn = questionbank::FoldText(question);
            QString best;
            size_t fewest = size_t(-1);
            for (const QString &candidate : reading.candidates) {
                const auto pairs = Substitutions(drawn, questionbank::FoldText(candidate));
                if (pairs.size() < fewest) {
                    fewest = pairs.size();
                    best = questionbank::FoldText(candidate);
                }
            }
            if (best.isEmpty() || std::abs(best.size() - drawn.size()) > 3)
                continue;
            for (const auto &[was, read] : Substitutions(drawn, best)) {
                if (IsHan(was) && IsHan(read))
                    ++counts[{std::min(was.unicode(), read.unicode()), std::max(was.unicode(), read.unicode())}];
            }
        }
    }

    // Pairs seen often enough, most often first.
    std::vector<std::pair<int, QString>> often;
    for (const auto &[pair, count] : counts) {
        std::fprintf(stderr, "%s %s %d\n", QString(QChar(pair.first)).toUtf8().constData(),
                     QString(QChar(pair.second)).toUtf8().constData(), count);
        if (count >= kLeastCount)
            often.emplace_back(count, QString(QChar(pair.first)) + QChar(pair.second));
    }
    std::stable_sort(often.begin(), often.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    for (const auto &[count, pair] : often)
        std::printf("%s\n", pair.toUtf8().constData());
    return 0;
}
