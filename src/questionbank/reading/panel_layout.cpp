#include "questionbank/reading/panel_layout.h"

#include "questionbank/reading/recognized_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace questionbank {

namespace {

// Words further apart than this many line heights belong to separate
// pieces: the title and the timer, two buttons side by side. The blank
// after an option's letter or a question's number, or between two words of
// a question, is far less.
constexpr double kPieceGap = 2.0;
// The longest text taken for a title ("科举考试", "乡试第一场").
constexpr int kLongestTitle = 6;
// The most lines a run of question lines is tried with.
constexpr int kLongestRun = 4;

bool HoldsReadable(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString WithoutBlanks(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

// Mean of the words' confidences, each weighted by its length.
float WeightedConfidence(const QList<RecognizedWord> &words)
{
    double sum = 0;
    double weight = 0;
    for (const RecognizedWord &word : words) {
        const double w = std::max<qsizetype>(1, word.text.size());
        sum += double(word.confidence) * w;
        weight += w;
    }
    return weight > 0 ? float(sum / weight) : 0.0f;
}

LinePiece MakePiece(const QList<RecognizedWord> &words, int line)
{
    QStringList texts;
    QRect box;
    for (const RecognizedWord &word : words) {
        texts.append(word.text);
        box = box.united(word.box);
    }
    return {CleanRecognizedText(texts.join(u' ')), box, WeightedConfidence(words), line};
}

// The height of a line's characters: the median of its words' heights
// (the line's own box also spans an underline or a stray mark).
int CharacterHeight(const RecognizedLine &line)
{
    std::vector<int> heights;
    for (const RecognizedWord &word : line.words)
        heights.push_back(word.box.height());
    if (heights.empty())
        return line.box.height();
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

} // namespace

QList<LinePiece> SplitIntoPieces(const QList<RecognizedLine> &lines)
{
    QList<LinePiece> pieces;
    for (int l = 0; l < lines.size(); ++l) {
        const RecognizedLine &line = lines.at(l);
        const double gap = kPieceGap * CharacterHeight(line);
        QList<RecognizedWord> words;
        for (const RecognizedWord &word : line.words) {
            if (!words.isEmpty() && word.box.left() - words.back().box.right() > gap) {
                pieces.append(MakePiece(words, l));
                words.clear();
            }
            words.append(word);
        }
        if (!words.isEmpty())
            pieces.append(MakePiece(words, l));
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const LinePiece &piece) { return !HoldsReadable(piece.text); }),
                 pieces.end());
    return pieces;
}

bool IsChrome(const QString &piece)
{
    // A timer ("剩余27秒", "倒计时：27", "0:27", "27秒"), a question number
    // standing alone ("第3题", "3/10"), in simplified or traditional
    // characters, and what is left must be nothing or a title.
    static const QRegularExpression timer(
        QStringLiteral("(剩余|剩餘|还剩|還剩|倒计时|倒計時|时间|時間|限时|限時)[:：]?\\d{1,3}\\S?"
                       "|^\\S{0,3}?\\d{1,3}[秒sS]$|\\d{1,2}[:：]\\d{2}"));
    static const QRegularExpression number(QStringLiteral("第\\d{1,3}[题題][:：]?|\\d{1,3}/\\d{1,3}[题題]?"));
    static const QRegularExpression title(QStringLiteral("考试|考試|科举|科舉|乡试|鄉試|会试|會試|殿试|殿試|答题|答題|测验|測驗|题目|題目"));
    QString text = WithoutBlanks(piece);
    const qsizetype before = text.size();
    text.remove(timer);
    text.remove(number);
    if (text.isEmpty())
        return before > 0;
    // A question can hold "考试" too; a title is short and asks nothing.
    static const QRegularExpression asking(QStringLiteral("[？?]"));
    return text.size() <= kLongestTitle && text.contains(title) && !text.contains(asking);
}

QChar OptionLetter(const QString &piece)
{
    static const QRegularExpression lettered(
        QStringLiteral("^[(（\\[【]?([A-DＡ-Ｄ])(?:[)）\\]】]\\s*|\\s*[.．。、:：,，·]\\s*|\\s+)(?=\\S)"));
    const QRegularExpressionMatch match = lettered.match(piece);
    if (!match.hasMatch())
        return {};
    const QChar letter = match.captured(1).at(0);
    return letter.unicode() >= u'Ａ' ? QChar(char16_t(letter.unicode() - u'Ａ' + u'A')) : letter;
}

QString WithoutNumbering(const QString &question)
{
    static const QRegularExpression numbering(
        QStringLiteral("^\\s*(?:第\\s*\\d{1,3}\\s*[题題]\\s*[:：.．、]?|第\\s*[\\d\\]|lI]{1,3}\\s*\\S?\\s*[:：;；]"
                       "|\\d{1,3}\\s*[.．、:：)）,，](?!\\d)|[(（]\\d{1,3}[)）])\\s*"));
    QString text = question;
    text.remove(numbering);
    return text;
}

PanelReading ReadPanelLayout(const QList<RecognizedLine> &lines)
{
    const QList<LinePiece> pieces = SplitIntoPieces(lines);

    // Lines holding an option button: a piece starting with its letter, or
    // two pieces side by side that are not the title and the timer (a row
    // of a grid of buttons, its letters misread). Every piece on them is an
    // option.
    std::map<int, bool> optionLines;
    std::map<int, int> piecesOnLine;
    for (const LinePiece &piece : pieces) {
        if (!OptionLetter(piece.text).isNull())
            optionLines[piece.line] = true;
        if (!IsChrome(piece.text))
            ++piecesOnLine[piece.line];
    }
    // A row of buttons comes below the question, never first.
    bool questionAbove = false;
    for (const auto &[line, count] : piecesOnLine) {
        if (count >= 2 && questionAbove)
            optionLines[line] = true;
        questionAbove = questionAbove || optionLines.count(line) == 0;
    }

    PanelReading reading;
    // The question's pieces, by line.
    std::map<int, QString> questionLines;
    double confidenceSum = 0;
    double weight = 0;
    // The title's line: short pieces beside a timer or a title are the
    // panel's too, however misread ("剩余48种", "科举考拭").
    std::map<int, bool> chromeLines;
    for (const LinePiece &piece : pieces) {
        if (IsChrome(piece.text))
            chromeLines[piece.line] = true;
    }
    auto partOfTitleLine = [&](const LinePiece &piece) {
        return chromeLines.count(piece.line) != 0 && piece.text.size() <= kLongestTitle + 2
               && !piece.text.contains(u'？');
    };
    for (const LinePiece &piece : pieces) {
        if (optionLines.count(piece.line) != 0) {
            reading.optionTexts.append(piece.text);
            continue;
        }
        if (IsChrome(piece.text) || partOfTitleLine(piece))
            continue;
        QString &line = questionLines[piece.line];
        line += piece.text;
        confidenceSum += double(piece.confidence) * double(piece.text.size());
        weight += double(piece.text.size());
    }
    if (questionLines.empty())
        return reading;
    reading.confidence = float(confidenceSum / std::max(1.0, weight));

    // Lines next to each other in the panel (no option line between them).
    std::vector<std::pair<int, QString>> ordered(questionLines.begin(), questionLines.end());
    auto append = [&](const QString &text) {
        const QString candidate = WithoutNumbering(text);
        if (LooksLikeQuestion(candidate) && !reading.candidates.contains(candidate))
            reading.candidates.append(candidate);
    };
    QString whole;
    for (const auto &[line, text] : ordered)
        whole += text;
    append(whole);
    for (size_t first = 0; first < ordered.size(); ++first) {
        QString run;
        for (size_t last = first; last < ordered.size() && last < first + kLongestRun; ++last) {
            if (last > first && ordered[last].first != ordered[last - 1].first + 1)
                break;
            run += ordered[last].second;
            append(run);
        }
    }
    return reading;
}

} // namespace questionbank
