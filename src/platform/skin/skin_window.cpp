// The skinned frameless window: title bar with caption and buttons, border,
// client area, moving, resizing, maximizing, and the modal show.
#include "platform/skin/frame_resize.h"
#include "platform/skin/skin.h"
#include "platform/skin/skin_look.h"
#include "platform/skin/title_bar.h"

#include "platform/handler_guard.h"
#include "platform/place_holder.h"
#include "platform/tray.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <array>

namespace platform {

namespace {

constexpr int kButtonRightMargin = 6;
constexpr int kButtonSpacing = 2;
constexpr int kControlBoxLeft = 7;
constexpr int kCaptionGap = 6;
constexpr int kWinXPCaptionLeft = 8;

QColor BackgroundColor(SkinStyle style)
{
    return style == SkinStyle::WinXP ? look::WinXPBackground() : look::DeepBlueFrame();
}

QScreen *ScreenOf(const QWidget *widget)
{
    if (QScreen *s = QGuiApplication::screenAt(widget->geometry().center()))
        return s;
    if (QScreen *s = widget->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

QRect WorkArea(const QWidget *widget)
{
    const QScreen *screen = ScreenOf(widget);
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Moves `r` into `area` as far as it fits (top-left wins when it is larger).
QPoint KeepInside(QRect r, const QRect &area)
{
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r.topLeft();
}

} // namespace

struct SkinWindow::Impl {
    SkinStyle style;
    QString caption;
    QWidget *client = nullptr;
    TitleButton *controlBox = nullptr;
    TitleButton *minimizeButton = nullptr;
    TitleButton *maximizeButton = nullptr;
    TitleButton *closeButton = nullptr;
    std::array<ResizeStrip *, 4> strips{};
    std::function<void()> minimizeAction;
    std::function<void()> showHandler;

    bool maximized = false;
    QRect normalGeometry;

    bool pressed = false; // left button down on the title bar
    bool moving = false;  // moving by hand
    QPoint pressGlobal;
    QPoint moveOffset; // mouse position relative to the window's top-left

    QEventLoop *modalLoop = nullptr;
    QPointer<QWidget> owner;
    PlaceHolder *placeHolder = nullptr; // keeps a centred window centred while it is mapped
};

SkinWindow::SkinWindow(SkinStyle style, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), d(std::make_unique<Impl>())
{
    d->style = style;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BackgroundColor(style));
    setPalette(pal);

    d->placeHolder = new PlaceHolder(this);
    d->client = new QWidget(this);
    d->client->setObjectName(QStringLiteral("suiForm1"));
    d->client->setAutoFillBackground(true);

    if (style == SkinStyle::DeepBlue)
        d->controlBox = new TitleButton(TitleButtonKind::ControlBox, style, this);
    d->minimizeButton = new TitleButton(TitleButtonKind::Minimize, style, this);
    d->maximizeButton = new TitleButton(TitleButtonKind::Maximize, style, this);
    d->closeButton = new TitleButton(TitleButtonKind::Close, style, this);

    connect(d->minimizeButton, &QAbstractButton::clicked, this, [this] {
        RunGuarded([this] {
            if (d->minimizeAction)
                d->minimizeAction();
            else
                showMinimized();
        });
    });
    connect(d->maximizeButton, &QAbstractButton::clicked, this, [this] { ToggleMaximized(); });
    connect(d->closeButton, &QAbstractButton::clicked, this, [this] {
        emit closeButtonPressed();
        close();
    });

    const Qt::Edge edges[] = {Qt::TopEdge, Qt::LeftEdge, Qt::RightEdge, Qt::BottomEdge};
    for (std::size_t i = 0; i < d->strips.size(); ++i)
        d->strips[i] = new ResizeStrip(edges[i], this);

    LayoutFrame();
}

SkinWindow::~SkinWindow()
{
    if (d->modalLoop != nullptr)
        d->modalLoop->quit();
}

SkinStyle SkinWindow::Style() const { return d->style; }

void SkinWindow::SetCaption(const QString &caption)
{
    d->caption = caption;
    setWindowTitle(caption);
    update(0, 0, width(), kTitleBarHeight);
}

QString SkinWindow::Caption() const { return d->caption; }

void SkinWindow::SetTitleButtons(bool minimize, bool maximize, bool close)
{
    d->minimizeButton->setVisible(minimize);
    d->maximizeButton->setVisible(maximize);
    d->closeButton->setVisible(close);
    LayoutFrame();
}

QWidget *SkinWindow::Client() const { return d->client; }

void SkinWindow::SetMinimizeAction(std::function<void()> action) { d->minimizeAction = std::move(action); }

void SkinWindow::ShowModal()
{
    if (d->modalLoop != nullptr)
        return; // already shown modally: its loop is running further up
    if (isVisible() && windowModality() != Qt::ApplicationModal)
        hide(); // modality only takes effect on a hidden window
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (isHidden()) { // hidden again by its own show handler
        setWindowModality(Qt::NonModal);
        return;
    }
    QEventLoop loop;
    d->modalLoop = &loop;
    QPointer<SkinWindow> alive(this);
    loop.exec(QEventLoop::DialogExec);
    if (alive.isNull())
        return;
    d->modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

void SkinWindow::SetShowHandler(std::function<void()> handler)
{
    d->showHandler = std::move(handler);
}

void SkinWindow::SetOwner(QWidget *owner)
{
    d->owner = owner;
    // A window with an owner is a dialog: on X11 only a dialog's owner
    // reaches the window manager (WM_TRANSIENT_FOR), which then keeps it
    // above the owner, in the owner's layer. Changing the type hides a
    // shown window; it comes back.
    const Qt::WindowType type = owner != nullptr ? Qt::Dialog : Qt::Window;
    if (windowType() == type)
        return;
    const bool visible = isVisible();
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
    if (visible)
        show();
}

QWidget *SkinWindow::Owner() const
{
    return d->owner;
}

void SkinWindow::showEvent(QShowEvent *event)
{
    if (d->showHandler && !event->spontaneous() && !TrayIcon::IsRestoring(this))
        RunGuarded(d->showHandler);
    // Before the window is mapped, so that the window manager places it by
    // its owner from the start.
    if (d->owner != nullptr && windowHandle() != nullptr) {
        QWidget *ownerWindow = d->owner->window();
        ownerWindow->winId();
        windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    QWidget::showEvent(event);
}

void SkinWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide from code or by closing ends the modal show; a minimize (a
    // spontaneous hide of a window that stays shown) does not.
    if (d->modalLoop != nullptr && isHidden())
        d->modalLoop->quit();
}

void SkinWindow::CentreOnScreen()
{
    const QRect area = WorkArea(this);
    QRect r(QPoint(), size());
    r.moveCenter(area.center());
    d->placeHolder->Hold(KeepInside(r, area));
}

void SkinWindow::CentreOver(const QWidget *other)
{
    if (other == nullptr) {
        CentreOnScreen();
        return;
    }
    // Frame on frame: a window with a title bar of the window manager's is
    // centred as the player sees it.
    const QRect otherRect = other->isWindow() ? other->frameGeometry()
                                              : QRect(other->mapToGlobal(QPoint(0, 0)), other->size());
    QRect r(QPoint(), size());
    r.moveCenter(otherRect.center());
    d->placeHolder->Hold(KeepInside(r, WorkArea(other)));
}

void SkinWindow::ToggleMaximized()
{
    if (d->maximized) {
        d->maximized = false;
        setGeometry(d->normalGeometry);
    } else {
        d->normalGeometry = geometry();
        d->maximized = true;
        setGeometry(WorkArea(this));
    }
    d->pressed = false;
    d->moving = false;
    LayoutFrame();
    update();
}

bool SkinWindow::IsMaximized() const { return d->maximized; }

bool SkinWindow::InTitleBar(const QPoint &pos) const
{
    return QRect(0, 0, width(), kTitleBarHeight).contains(pos);
}

void SkinWindow::LayoutFrame()
{
    const int w = width(), h = height();
    const int border = BorderWidth(d->style);
    if (d->style == SkinStyle::DeepBlue)
        d->client->setGeometry(1, kTitleBarHeight, qMax(0, w - 2), qMax(0, h - kTitleBarHeight - 1));
    else
        d->client->setGeometry(border, kTitleBarHeight, qMax(0, w - 2 * border),
                               qMax(0, h - kTitleBarHeight - border));

    const QSize buttonSize = TitleButton::ButtonSize(d->style);
    const int buttonTop = (kTitleBarHeight - buttonSize.height()) / 2;
    int right = w - kButtonRightMargin;
    for (TitleButton *button : {d->closeButton, d->maximizeButton, d->minimizeButton}) {
        if (button->isHidden())
            continue;
        button->move(right - buttonSize.width(), buttonTop);
        right -= buttonSize.width() + kButtonSpacing;
    }
    d->maximizeButton->SetShowsRestore(d->maximized);
    if (d->controlBox != nullptr)
        d->controlBox->move(kControlBoxLeft, (kTitleBarHeight - TitleButton::ControlBoxSize().height()) / 2);

    for (ResizeStrip *strip : d->strips) {
        strip->Place(kResizeMargin);
        strip->setVisible(!d->maximized);
    }
}

void SkinWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    painter.fillRect(rect(), BackgroundColor(d->style));

    int captionLeft = kWinXPCaptionLeft;
    if (d->controlBox != nullptr)
        captionLeft = d->controlBox->geometry().right() + 1 + kCaptionGap;
    int captionRight = w - kButtonRightMargin;
    for (TitleButton *button : {d->closeButton, d->maximizeButton, d->minimizeButton})
        if (!button->isHidden())
            captionRight = qMin(captionRight, button->x() - 4);
    PaintTitleBar(painter, QRect(0, 0, w, kTitleBarHeight), d->style, d->caption, captionLeft, captionRight);

    if (d->style == SkinStyle::DeepBlue) {
        painter.setPen(look::DeepBlueBorder);
        painter.drawRect(0, 0, w - 1, h - 1);
    } else {
        const int b = BorderWidth(d->style);
        const QColor border = look::WinXPBorder();
        painter.fillRect(0, kTitleBarHeight, b, h - kTitleBarHeight, border);
        painter.fillRect(w - b, kTitleBarHeight, b, h - kTitleBarHeight, border);
        painter.fillRect(0, h - b, w, b, border);
    }
}

void SkinWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Given another size while maximized (a page setting its size): the
    // window is no longer maximized, so it can be moved and resized again.
    if (d->maximized && event->size() != WorkArea(this).size())
        d->maximized = false;
    LayoutFrame();
}

void SkinWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !InTitleBar(pos) || d->maximized) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The move starts once the mouse has moved a little, so that a
    // double-click on the title bar still arrives as one.
    d->pressed = true;
    d->moving = false;
    d->pressGlobal = event->globalPosition().toPoint();
    d->moveOffset = d->pressGlobal - geometry().topLeft();
}

void SkinWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->pressed || d->maximized || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    if (!d->moving) {
        if ((global - d->pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        QWindow *handle = windowHandle();
        if (handle != nullptr && handle->startSystemMove()) {
            d->pressed = false; // the window manager moves it from here on
            return;
        }
        // No window manager to do it (e.g. a bare X server): move by hand.
        d->moving = true;
    }
    move(global - d->moveOffset);
}

void SkinWindow::mouseReleaseEvent(QMouseEvent *event)
{
    d->pressed = false;
    d->moving = false;
    QWidget::mouseReleaseEvent(event);
}

void SkinWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && InTitleBar(pos) && !d->maximizeButton->isHidden()) {
        d->pressed = false;
        d->moving = false;
        ToggleMaximized();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void SkinWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != d->caption) {
        d->caption = windowTitle();
        update(0, 0, width(), kTitleBarHeight);
    }
}

} // namespace platform

// The skin's classes are declared together in skin.h, which has no skin.cpp
// beside it for the meta-object compiler to pair it with.
#include "moc_skin.cpp"
