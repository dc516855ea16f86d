#pragma once

// Exam questions drawn as a game might show them, for the reading tests and
// the reading benchmark: WenQuanYi Micro Hei at a given pixel size, light
// on dark or dark on light, on a plain or a textured ground, optionally with
// answer options on the lines below.

#include <QImage>
#include <QString>
#include <QStringList>

namespace readingtest {

struct PictureStyle {
    int pixelSize = 14;
    bool lightOnDark = true;
    bool textured = false;
    QStringList options; // one line each, below the question
};

QImage RenderQuestionPicture(const QString &question, const PictureStyle &style);

// The picture after saving it in `format` ("PNG", "JPEG") at `quality` and
// loading it back, as a screenshot file would be.
QImage ThroughFile(const QImage &picture, const char *format, int quality = -1);

// Four answer options, "A. ..." to "D. ...", with `answer` at `position`.
QStringList FourOptions(const QString &answer, const QStringList &others, int position);

} // namespace readingtest
