#include "platform/place_holder.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// At most this many placements are undone, within this time after the
// request.
constexpr int kMostCorrections = 3;
constexpr int kSettlingMs = 1000;
// Looked at this often meanwhile: the window manager's frame may become
// known to Qt without the window moving.
constexpr int kLookMs = 100;

} // namespace

PlaceHolder::PlaceHolder(QWidget *window)
    : QObject(window), window_(window), settling_(new QTimer(this)), looking_(new QTimer(this))
{
    setObjectName(QStringLiteral("PlaceHolder"));
    settling_->setSingleShot(true);
    settling_->setInterval(kSettlingMs);
    connect(settling_, &QTimer::timeout, this, [this] {
        corrections_ = 0;
        looking_->stop();
    });
    looking_->setInterval(kLookMs);
    connect(looking_, &QTimer::timeout, this, [this] { Check(false); });
    window_->installEventFilter(this);
}

void PlaceHolder::Hold(const QPoint &frameTopLeft)
{
    wanted_ = frameTopLeft;
    corrections_ = kMostCorrections;
    settling_->start();
    looking_->start();
    // A top-level window's move() places its frame.
    window_->move(frameTopLeft);
    // The frame is only known once the window is on the screen: looked at
    // again when it is exposed.
    if (QWindow *handle = window_->windowHandle(); handle != nullptr && handle != watchedHandle_) {
        handle->installEventFilter(this);
        watchedHandle_ = handle;
    }
}

void PlaceHolder::Check(bool moved)
{
    QWindow *handle = window_->windowHandle();
    if (corrections_ <= 0 || !window_->isVisible() || handle == nullptr || !handle->isExposed())
        return;
    if (window_->frameGeometry().topLeft() == wanted_) {
        // Moved there: placed. Exposed there: the window manager may still
        // move it (openbox places a window after showing it).
        if (moved) {
            corrections_ = 0;
            settling_->stop();
            looking_->stop();
        }
        return;
    }
    --corrections_;
    window_->move(wanted_);
}

bool PlaceHolder::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == window_ && event->type() == QEvent::Move)
        || (watched == watchedHandle_ && event->type() == QEvent::Expose))
        Check(event->type() == QEvent::Move);
    return QObject::eventFilter(watched, event);
}

} // namespace platform
