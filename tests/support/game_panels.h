#pragma once

// Exam panels drawn as a game draws them, for the reading tests and the
// reading benchmark: a textured world behind a framed, partly transparent
// panel; a title and a timer on the panel's top line; the question (maybe
// numbered, maybe in traditional characters) in a Kai, Song, Hei or serif
// face, light text plain, outlined or shadowed; the four options as buttons
// in a 2 x 2 grid; the picture framed with a margin of the world or cutting
// into the panel's frame, maybe stretched by a HiDPI screen's factor and
// saved as JPEG.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace readingtest {

enum class Face { Kai, Song, Hei, SansNoto, SerifNoto };
enum class Stroke { Plain, Outlined, Shadowed };
enum class Numbering { None, Dot, Chapter }; // "3." / "第3题："
enum class Framing { WorldMargin, CutFrame };

struct PanelStyle {
    Face face = Face::Hei;
    int pixelSize = 14;
    Stroke stroke = Stroke::Plain;
    bool traditional = false;
    Numbering numbering = Numbering::None;
    int number = 3;
    bool titleAndTimer = true;
    Framing framing = Framing::WorldMargin;
    double screenScale = 1.0; // 1.25, 1.5: the picture stretched smoothly
    bool jpeg = false;
    quint32 seed = 1; // the world's texture, the panel's colours
};

// The font family drawing `face` (one of Debian's fonts).
QString FaceFamily(Face face);
QString FaceName(Face face);

// The panel with `question` and the four `options` (without their letters;
// they are drawn "A. ..." to "D. ..." as buttons).
QImage DrawGamePanel(const QString &question, const QStringList &options, const PanelStyle &style);

// `text` in traditional characters (ICU's Hans-Hant transform).
QString Traditional(const QString &text);

} // namespace readingtest
