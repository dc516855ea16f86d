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

// The whole preparation, at most kMaxPreparedPixels large (margin
// included). A null image when the picture holds nothing to read (empty, or
// one flat colour).
QImage PrepareForRecognition(const QImage &picture);

} // namespace questionbank
