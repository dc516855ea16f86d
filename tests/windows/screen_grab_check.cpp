// The Windows smoke run's screen grab: saves the whole primary screen, taken
// the way the reading key takes it (through GDI under the windows platform),
// to the PNG file named on the command line. The smoke run compares it with
// the picture it put on the X display.
//
//   orvalin-screen-grab-check OUTPUT.png
#include "platform/error.h"
#include "platform/screen_grab.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: orvalin-screen-grab-check OUTPUT.png\n");
        return 2;
    }
    try {
        const QImage shot = platform::GrabWholeScreen(QGuiApplication::primaryScreen());
        if (!shot.save(app.arguments().at(1), "PNG")) {
            std::fprintf(stderr, "orvalin-screen-grab-check: cannot write %s\n", qPrintable(app.arguments().at(1)));
            return 1;
        }
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "orvalin-screen-grab-check: %s\n", error.what());
        return 1;
    }
    return 0;
}
