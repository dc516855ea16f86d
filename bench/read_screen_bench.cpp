// Reading the exam question off the screen, from the picture in hand (what
// the reading key grabs) to the ranked results: questions of the shipped
// bank drawn as a game might show them - text of 12, 14, 16 and 18 pixels,
// light on dark and dark on light, plain and textured grounds, with and
// without four answer options below, saved as PNG and as JPEG of quality 70
// and loaded back - each read (prepared, recognized, cleaned) and looked up
// in the shipped bank and in the shipped bank with 100 000 generated
// questions added.
//
//   read_screen_bench [--every K] [--quick] [--classic 0|1] [--panels N]
//                     [--panel-every K] [--dump DIR]
//
// Every question in every one of the 64 styles is some 35 000 pictures, well
// over an hour of recognition on two cores. The benchmark reads every K-th
// (default 16) of them, spread evenly: question i is drawn in the styles s
// with (s + i) % K == 0, so that every question is read in 64/K styles and
// every style with about 1/K of the questions. --quick reads every 64th.
//
// A second class, game panels (--panels N: each question drawn in N panel
// styles, default 1; 0 leaves the class out; --classic 0 leaves the first
// class out): the question on a framed, partly transparent panel over a
// textured world, with a title and a timer above and the options as a 2 x 2
// grid of buttons below, in Kai, Song, Hei and serif faces of 11 to 17
// pixels, light text plain, outlined or shadowed, in simplified or
// traditional characters, numbered "3." or "第3题：" or not, framed with a
// margin of the world or cutting into the panel, stretched by 1, 1.25 or 1.5,
// PNG or JPEG; --panel-every K draws only every K-th question. --dump DIR
// saves there, for every panel read, the picture, its preparation, the
// preparation with the pieces of its lines framed by what they were taken
// for (-found.png) and the lines and words read with their confidences.
// Of each picture the question read is the candidate whose best match in
// the bank is strongest, as the program chooses it.
//
// Figures: the share of pictures whose first result has the right answer,
// and the median and 95th percentile of the time from the picture to the
// results (decoding the file is not counted: a screen grab is in memory).

#include "platform/db/connection.h"
#include "platform/messages.h"
#include "questionbank/reading/image_preparation.h"
#include "questionbank/reading/question_choice.h"
#include "questionbank/reading/question_reading.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"
#include "support/game_panels.h"
#include "support/question_pictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using questionbank::QuestionRow;

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);
constexpr int kStyleCount = 64;
constexpr int kLookupLimit = questionbank::kLookupWindowLimit;
constexpr int kGeneratedQuestions = 100000;

struct Style {
    int pixelSize;
    bool lightOnDark;
    bool textured;
    bool withOptions;
    bool jpeg;
};

Style StyleNumber(int s)
{
    static constexpr int kSizes[] = {12, 14, 16, 18};
    return {kSizes[s % 4], (s / 4) % 2 == 0, (s / 8) % 2 == 1, (s / 16) % 2 == 1, (s / 32) % 2 == 1};
}

// The groups a picture counts in, beside "all".
QStringList GroupsOf(const Style &style)
{
    return {QStringLiteral("%1 px").arg(style.pixelSize),
            style.lightOnDark ? QStringLiteral("light on dark") : QStringLiteral("dark on light"),
            style.textured ? QStringLiteral("textured ground") : QStringLiteral("plain ground"),
            style.withOptions ? QStringLiteral("with 4 options") : QStringLiteral("question only"),
            style.jpeg ? QStringLiteral("JPEG q70") : QStringLiteral("PNG")};
}

QImage Draw(const QuestionRow &row, const Style &style, const QList<QuestionRow> &bank, int index)
{
    readingtest::PictureStyle picture{style.pixelSize, style.lightOnDark, style.textured, {}};
    if (style.withOptions) {
        // The other options are answers of neighbouring questions.
        QStringList others;
        for (int k = 1; others.size() < 3 && k < bank.size(); ++k)
            others.append(bank.at((index + k * 37) % bank.size()).answer);
        picture.options = readingtest::FourOptions(row.answer, others, index % 4);
    }
    const QImage drawn = readingtest::RenderQuestionPicture(row.question, picture);
    return style.jpeg ? readingtest::ThroughFile(drawn, "JPEG", 70) : readingtest::ThroughFile(drawn, "PNG");
}

readingtest::PanelStyle PanelStyleFor(int question, int repetition)
{
    QRandomGenerator random(quint32(question * 7919 + repetition * 104729 + 17));
    static constexpr int kPanelSizes[] = {11, 13, 15, 17};
    static constexpr double kScales[] = {1.0, 1.25, 1.5};
    readingtest::PanelStyle style;
    style.face = readingtest::Face(random.bounded(5));
    style.pixelSize = kPanelSizes[random.bounded(4)];
    style.stroke = readingtest::Stroke(random.bounded(3));
    style.traditional = random.bounded(2) == 1;
    style.numbering = readingtest::Numbering(random.bounded(3));
    style.number = 1 + int(random.bounded(30));
    style.framing = readingtest::Framing(random.bounded(2));
    style.screenScale = kScales[random.bounded(3)];
    style.jpeg = random.bounded(2) == 1;
    style.seed = random.generate();
    return style;
}

QStringList PanelGroupsOf(const readingtest::PanelStyle &style)
{
    static const char *kStrokes[] = {"plain text", "outlined text", "shadowed text"};
    static const char *kNumberings[] = {"no number", "numbered 3.", "numbered 第3题"};
    return {QStringLiteral("panel ") + readingtest::FaceName(style.face),
            QStringLiteral("panel %1 px").arg(style.pixelSize),
            QStringLiteral("panel ") + QLatin1String(kStrokes[int(style.stroke)]),
            style.traditional ? QStringLiteral("panel traditional") : QStringLiteral("panel simplified"),
            QStringLiteral("panel ") + QString::fromUtf8(kNumberings[int(style.numbering)]),
            style.framing == readingtest::Framing::WorldMargin ? QStringLiteral("panel world margin")
                                                                : QStringLiteral("panel cut frame"),
            QStringLiteral("panel scale %1").arg(style.screenScale),
            style.jpeg ? QStringLiteral("panel JPEG") : QStringLiteral("panel PNG")};
}

// The picture, its preparation and the lines read in it, for a look at
// what the reader makes of a panel: NAME.png, NAME-prepared.png, NAME.txt.
void DumpReading(questionbank::TextRecognizer &recognizer, const QImage &picture, const QString &name)
{
    picture.save(name + QStringLiteral(".png"));
    const QImage prepared = questionbank::PrepareForRecognition(picture);
    prepared.save(name + QStringLiteral("-prepared.png"));
    QFile out(name + QStringLiteral(".txt"));
    if (prepared.isNull() || !out.open(QIODevice::WriteOnly))
        return;
    const QList<questionbank::RecognizedLine> lines = recognizer.RecognizeLines(prepared);
    const questionbank::PanelReading reading = questionbank::ReadPanelLayout(lines);
    out.write(QStringLiteral("confidence %1\ncandidates %2\noptions %3\n")
                  .arg(double(reading.confidence))
                  .arg(reading.candidates.join(QStringLiteral(" | ")), reading.optionTexts.join(QStringLiteral(" | ")))
                  .toUtf8());
    // The prepared picture with the pieces of its lines framed by what they
    // were taken for: green the question, blue the options, grey the rest.
    QImage found = prepared.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&found);
    for (const questionbank::LinePiece &piece : questionbank::SplitIntoPieces(lines)) {
        const QColor colour = reading.optionTexts.contains(piece.text) ? QColor(40, 90, 220)
                              : reading.candidates.value(0).contains(questionbank::WithoutNumbering(piece.text))
                                  ? QColor(30, 160, 60)
                                  : QColor(150, 150, 150);
        painter.setPen(QPen(colour, 3));
        painter.drawRect(piece.box.adjusted(-4, -4, 4, 4));
    }
    painter.end();
    found.save(name + QStringLiteral("-found.png"));
    for (const questionbank::RecognizedLine &line : lines) {
        out.write(QStringLiteral("line %1,%2 %3x%4 %5: %6\n")
                      .arg(line.box.x()).arg(line.box.y()).arg(line.box.width()).arg(line.box.height())
                      .arg(double(line.confidence), 0, 'f', 0).arg(line.text.trimmed()).toUtf8());
        for (const questionbank::RecognizedWord &word : line.words)
            out.write(QStringLiteral("    %1,%2 %3x%4 %5: %6\n")
                          .arg(word.box.x()).arg(word.box.y()).arg(word.box.width()).arg(word.box.height())
                          .arg(double(word.confidence), 0, 'f', 0).arg(word.text).toUtf8());
    }
}

// Of the question's candidates read off a picture, the one the program
// looks up: the one whose best match in `bank` is strongest.
QString Choose(const questionbank::PanelReading &reading, platform::db::Connection &bank)
{
    if (reading.candidates.size() < 2)
        return reading.candidates.value(0);
    return reading.candidates.at(questionbank::StrongestCandidate(reading.candidates, [&](const QString &c) {
        const QList<questionbank::LookupHit> hits =
            questionbank::LookUpQuestions(bank, c, 1, questionbank::TextOrigin::Read);
        return hits.isEmpty() ? QString() : hits.first().question;
    }));
}

// Generated questions of 8-30 common Chinese characters with answers of
// 1-8: a large bank for the lookup's share of the time.
QList<QuestionRow> GeneratedRows(int count)
{
    QRandomGenerator random(20261212);
    auto text = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s.append(QChar(char16_t(0x4E00 + random.bounded(2500))));
        return s;
    };
    QList<QuestionRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({text(8 + int(random.bounded(23))) + QStringLiteral("？"), text(1 + int(random.bounded(8)))});
    return rows;
}

struct Tally {
    int pictures = 0;
    int rightFirst = 0;
    int readTwice = 0; // the first preparation's reading was weak
    std::vector<double> milliseconds;
};

double Percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(double(samples.size()) * share))];
}

void PrintTable(const char *title, const std::map<QString, Tally> &tallies, const QStringList &order)
{
    std::printf("\n%s\n", title);
    std::printf("%-22s %8s %12s %10s %10s %11s\n", "pictures", "count", "right first", "median ms", "p95 ms",
                "read twice");
    for (const QString &group : order) {
        const auto found = tallies.find(group);
        if (found == tallies.end())
            continue;
        const Tally &t = found->second;
        std::printf("%-22s %8d %11.1f%% %10.0f %10.0f %10.1f%%\n", group.toUtf8().constData(), t.pictures,
                    100.0 * t.rightFirst / std::max(1, t.pictures), Percentile(t.milliseconds, 0.5),
                    Percentile(t.milliseconds, 0.95), 100.0 * t.readTwice / std::max(1, t.pictures));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int every = 16;
    if (args.contains(QLatin1String("--quick")) || qEnvironmentVariableIntValue("ORVALIN_BENCH_QUICK") == 1)
        every = 64;
    const qsizetype everyAt = args.indexOf(QLatin1String("--every"));
    if (everyAt > 0 && everyAt + 1 < args.size())
        every = std::clamp(args.at(everyAt + 1).toInt(), 1, kStyleCount);
    auto intOption = [&](const char *name, int fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const bool classic = intOption("--classic", 1) != 0;
    const int panels = std::max(0, intOption("--panels", 1));
    // Panels of every K-th question only (for a quick look).
    const int panelEvery = std::max(1, intOption("--panel-every", 1));
    const qsizetype dumpAt = args.indexOf(QLatin1String("--dump"));
    const QString dumpDir = dumpAt > 0 && dumpAt + 1 < args.size() ? args.at(dumpAt + 1) : QString();

    if (!questionbank::TextRecognitionBuilt()) {
        std::printf("built without text recognition (ORVALIN_WITH_OCR=OFF): nothing to measure\n");
        return 0;
    }

    QFile source(QStringLiteral(ORVALIN_SOURCE_DIR "/data/questions.txt"));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read data/questions.txt\n");
        return 1;
    }
    const QList<QuestionRow> shipped =
        questionbank::ParseQuestionLines(QString::fromUtf8(source.readAll()), questionbank::LineWithoutPlus::Skipped);

    QTemporaryDir dir;
    const QString shippedPath = dir.filePath(QStringLiteral("shipped.db"));
    const QString largePath = dir.filePath(QStringLiteral("large.db"));
    questionbank::CreateBank(shippedPath, shipped, kPassword);
    questionbank::CreateBank(largePath, shipped + GeneratedRows(kGeneratedQuestions), kPassword);
    platform::MessageRecorder quiet;
    platform::db::Connection shippedBank;
    platform::db::Connection largeBank;
    questionbank::OpenBank(shippedBank, shippedPath, kPassword);
    questionbank::OpenBank(largeBank, largePath, kPassword);
    // The first lookup brings the index up to date: not part of a reading.
    questionbank::LookUpQuestions(shippedBank, QStringLiteral("节气"), kLookupLimit);
    questionbank::LookUpQuestions(largeBank, QStringLiteral("节气"), kLookupLimit);

    QElapsedTimer timer;
    timer.start();
    questionbank::TextRecognizer recognizer;
    std::printf("model loaded in %.0f ms; %lld questions, every %d of %d styles each (%s)\n",
                double(timer.nsecsElapsed()) / 1e6, static_cast<long long>(shipped.size()), kStyleCount / every,
                kStyleCount, every == 1 ? "all pictures" : "an even sample");

    std::map<QString, Tally> onShipped;
    std::map<QString, Tally> onLarge;
    QStringList misses;
    // One picture: read once, then the question chosen and looked up in each
    // bank; the time to results is the reading's plus that bank's share.
    auto measure = [&](const QImage &picture, const QuestionRow &row, const QStringList &groups) {
        timer.restart();
        const questionbank::PanelReading reading = questionbank::ReadQuestion(recognizer, picture);
        const double readMs = double(timer.nsecsElapsed()) / 1e6;
        for (auto [bank, tallies] : {std::pair{&shippedBank, &onShipped}, std::pair{&largeBank, &onLarge}}) {
            timer.restart();
            const QString text = Choose(reading, *bank);
            const QList<questionbank::LookupHit> hits =
                questionbank::LookUpQuestions(*bank, text, kLookupLimit, questionbank::TextOrigin::Read);
            const double ms = readMs + double(timer.nsecsElapsed()) / 1e6;
            const bool right = !hits.isEmpty() && hits.first().answer == row.answer;
            for (const QString &group : groups) {
                Tally &t = (*tallies)[group];
                ++t.pictures;
                t.rightFirst += right ? 1 : 0;
                t.readTwice += reading.preparations > 1 ? 1 : 0;
                t.milliseconds.push_back(ms);
            }
            if (!right && bank == &shippedBank)
                misses.append(QStringLiteral("  [%1] %2 -> %3 (of %4)")
                                  .arg(groups.mid(1).join(QStringLiteral(", ")), row.question, text,
                                       reading.candidates.join(QStringLiteral(" | "))));
        }
    };

    if (classic) {
        for (int i = 0; i < shipped.size(); ++i) {
            for (int s = 0; s < kStyleCount; ++s) {
                if ((s + i) % every != 0)
                    continue;
                const Style style = StyleNumber(s);
                measure(Draw(shipped.at(i), style, shipped, i), shipped.at(i),
                        QStringList{QStringLiteral("all")} + GroupsOf(style));
            }
        }
    }
    for (int r = 0; r < panels; ++r) {
        for (int i = 0; i < shipped.size(); ++i) {
            if (i % panelEvery != 0)
                continue;
            const readingtest::PanelStyle style = PanelStyleFor(i, r);
            QStringList others;
            for (int k = 1; others.size() < 3 && k < shipped.size(); ++k)
                others.append(shipped.at((i + k * 37) % shipped.size()).answer);
            const QImage picture = readingtest::DrawGamePanel(
                shipped.at(i).question, readingtest::FourOptions(shipped.at(i).answer, others, i % 4).replaceInStrings(
                                            QRegularExpression(QStringLiteral("^[A-D]\\. ")), QString()),
                style);
            if (!dumpDir.isEmpty())
                DumpReading(recognizer, picture, QDir(dumpDir).filePath(QStringLiteral("panel-%1-%2").arg(i).arg(r)));
            measure(picture, shipped.at(i), QStringList{QStringLiteral("game panels")} + PanelGroupsOf(style));
        }
    }

    QStringList order = {"all", "12 px", "14 px", "16 px", "18 px", "light on dark", "dark on light",
                         "plain ground", "textured ground", "question only", "with 4 options", "PNG",
                         "JPEG q70", "game panels"};
    for (const char *face : {"Kai", "Song", "Hei", "Noto Sans", "Noto Serif"})
        order.append(QStringLiteral("panel ") + QLatin1String(face));
    for (const char *group : {"panel 11 px", "panel 13 px", "panel 15 px", "panel 17 px", "panel plain text",
                              "panel outlined text", "panel shadowed text", "panel simplified", "panel traditional",
                              "panel no number", "panel numbered 3.", "panel numbered 第3题", "panel world margin",
                              "panel cut frame", "panel scale 1", "panel scale 1.25", "panel scale 1.5", "panel PNG",
                              "panel JPEG"})
        order.append(QString::fromUtf8(group));
    PrintTable("shipped bank: right answer first, and time from picture to results", onShipped, order);
    PrintTable("shipped bank + 100 000 generated questions", onLarge, order);
    std::printf("\ntargets: right answer first >= 97%% (game panels >= 99%%), median <= 300 ms, "
                "p95 <= 600 ms (game panels 800 ms)\n");
    if (!misses.isEmpty()) {
        std::printf("\npictures whose first result was wrong (shipped bank):\n");
        for (const QString &miss : misses)
            std::printf("%s\n", miss.toUtf8().constData());
    }
    return 0;
}
