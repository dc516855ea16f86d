// The yardstick of the first-window benchmark: a Qt Widgets "hello world"
// (one label in a window), shown and reported the way the program reports
// its own first window.
#include "platform/first_paint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("你好，世界"));
    label.resize(400, 560);
    label.show();
    platform::ReportWhenShown(label);
    return app.exec();
}
