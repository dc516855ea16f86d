/*
 * A 5 ms timer owned by the window polls its visibility, then stops, deletes itself and runs the
 * action once.
 */
#include "support/when_shown.h"

#include <QTimer>
#include <QWidget>

void WhenShown(QWidget *window, std::function<void()> act)
{
    auto *poll = new QTimer(window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, window, [poll, window, act] {
        if (!window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start();
}
