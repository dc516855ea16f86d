#pragma once

// Turns a picture of on-screen text into what the recognizer reads best:
// dark text on a white ground, lines of text about kPreparedTextHeight pixels
// high, thresholded so that the ground is plain white and the strokes black
// (their anti-aliased edges stay grey), with a white margin around.

#include <QImage>

namespace questionbank {

// The height, in pixels, that a line of text is scaled to. The recognizer
// reads characters of 25 to 40 pixels best; game text is often 12 to 18.
inline constexpr int kPreparedTextHeight = 32;
// The largest factor small text is scaled up by.
inline constexpr double kMaxTextScale = 4.0;
// The most pixels a prepared picture has (a whole 4K screen is 8.3 million),
// so that recognition takes seconds and tens of megabytes, never minutes and
// gigabytes: small text in a large picture keeps only the part that holds
// text, and what is still too large is scaled up less (or down).
inline constexpr qint64 kMaxPreparedPixels = 16 * 1000 * 1000;

// Grey copy of any picture (Format_Grayscale8).
QImage ToGrey(const QImage &picture);

// The grey level that best splits `grey`'s pixels into two classes (Otsu's
// method): pixels at or below it are one class, pixels above it the other.
// Returns -1 when the picture has too little contrast to hold text.
int SplittingThreshold(const QImage &grey);

// Whether the picture is light text on a dark ground: the pixels at or below
// `threshold` (the dark class) outnumber the light ones, so dark is the ground.
bool IsLightOnDark(const QImage &grey, int threshold);

// The typical height of a line of text in a grey picture with dark text on
// white: the median height of the bands of rows that hold ink (pixels darker
// than mid-grey). 0 when there is no ink.
int TypicalLineHeight(const QImage &darkOnWhite);

// The panel a picture shows, when it shows one with something else around
// it (a margin of the game's world dragged with it): the bounding rectangle
// of the area of the picture's dominant colour that holds the picture's
// centre, when that area is framed (it does not reach the picture's edges
// on all sides). The whole picture otherwise.
QRect PanelArea(const QImage &picture);

// Straight rules in a grey picture with dark ink on a light ground (the
// frames of buttons and panels, underlines): runs of ink at least `minRun`
// pixels long across or down become ground, so that they neither hide the
// text inside the frames from the recognizer nor count as lines of text.
void RemoveRules(QImage &darkOnLight, int inkLevel, int minRun);
// The same with rules across (`minAcross`) and down (`minDown`) of their
// own least lengths.
void RemoveRules(QImage &darkOnLight, int inkLevel, int minAcross, int minDown);

// How a picture is prepared. The first preparation is quick; a second one,
// tried when the first read is weak, scales thin strokes up further and
// takes the text apart from its outline or shadow by its colour.
struct Preparation {
    int textHeight = kPreparedTextHeight;
    // Grey by the distance to the text's colour (TextColourDistance) instead
    // of by brightness.
    bool byTextColour = false;
};

// The second preparation: lines at least this high.
inline constexpr int kSecondTextHeight = 40;
inline constexpr Preparation kSecondPreparation{kSecondTextHeight, true};

// A grey picture whose dark pixels are those near the text's colour: the
// panel's dominant colour is the ground, the text's colour the mean of the
// pixels furthest from it in brightness on the side the fewer pixels lie
// (light text on a dark panel, or dark text on a light one). An outline or a
// shadow around light text is as far from the text's colour as the panel
// and becomes ground with it.
QImage TextColourDistance(const QImage &picture);

// The whole preparation, at most kMaxPreparedPixels large (margin
// included). A null image when the picture holds nothing to read (empty, or
// one flat colour).
QImage PrepareForRecognition(const QImage &picture, const Preparation &how = {});

} // namespace questionbank
