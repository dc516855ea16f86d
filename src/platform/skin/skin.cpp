// Placeholder skin: plain widgets until the drawn skin lands.
#include "platform/skin/skin.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace platform {

// Takes red from the low byte, green from the next and blue from the third; higher bits are
// ignored. For example, 255 is pure red.
QColor BgrColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont UiFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("WenQuanYi Micro Hei")});
    // Pixel size keeps the height the same whatever the screen's dots per inch. The family list is
    // tried in order.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont TitleFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// State behind the d pointer. The client widget is a Qt child of the window and is deleted with
// it.
struct SkinWindow::Impl {
    SkinStyle style;
    QString caption;
    QWidget *client = nullptr;
    std::function<void()> minimize;
};

// Qt::Window makes this a top-level window even when it has a parent; the frameless hint drops the
// platform's own decorations.
SkinWindow::SkinWindow(SkinStyle style, QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), d(new Impl)
{
    d->style = style;
    d->client = new QWidget(this);
}

// The caption also becomes the window title, so the taskbar and window manager show it.
void SkinWindow::SetCaption(const QString &caption) { d->caption = caption; setWindowTitle(caption); }
QString SkinWindow::Caption() const { return d->caption; }
void SkinWindow::SetTitleButtons(bool, bool, bool) {}
QWidget *SkinWindow::Client() const { return d->client; }
void SkinWindow::SetMinimizeAction(std::function<void()> action) { d->minimize = std::move(action); }
void SkinWindow::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
}
void SkinWindow::CentreOnScreen()
{
    // Centres on the primary screen's available area, which leaves out panels and taskbars.
    // Without a primary screen the window stays where it is.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}
void SkinWindow::CentreOver(const QWidget *other)
{
    QRect r = frameGeometry();
    // `other` must not be null.
    r.moveCenter(other->frameGeometry().center());
    move(r.topLeft());
}
void SkinWindow::ToggleMaximized() { isMaximized() ? showNormal() : showMaximized(); }
void SkinWindow::paintEvent(QPaintEvent *e) { QWidget::paintEvent(e); }
// The client sits 1 pixel in from the sides and bottom and 32 below the top. A 400x300 window
// gives a client at (1,32), 398x267.
void SkinWindow::resizeEvent(QResizeEvent *) { d->client->setGeometry(1, 32, width() - 2, height() - 33); }
void SkinWindow::mousePressEvent(QMouseEvent *e) { QWidget::mousePressEvent(e); }
void SkinWindow::mouseMoveEvent(QMouseEvent *e) { QWidget::mouseMoveEvent(e); }
void SkinWindow::mouseReleaseEvent(QMouseEvent *e) { QWidget::mouseReleaseEvent(e); }
void SkinWindow::mouseDoubleClickEvent(QMouseEvent *e) { QWidget::mouseDoubleClickEvent(e); }
void SkinWindow::changeEvent(QEvent *e) { QWidget::changeEvent(e); }

SkinPageControl::SkinPageControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &SkinPageControl::pageShown);
    // Qt emits currentChanged only when the page changes, so a click on the current tab is turned
    // into pageShown here. A click on another tab leaves this silent and lets currentChanged emit,
    // so each click emits exactly once.
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == currentIndex())
            emit pageShown(index);
    });
    if (parent != nullptr) {
        // The control fills its parent edge to edge.
        auto *layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
    }
}

void SkinPageControl::ShowPage(QWidget *page)
{
    // setCurrentWidget on the page already in front emits nothing, so the signal is sent directly.
    if (currentWidget() == page)
        emit pageShown(indexOf(page));
    else
        setCurrentWidget(page);
}

SkinButton::SkinButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}
SkinComboBox::SkinComboBox(QWidget *parent) : QComboBox(parent) {}
SkinEdit::SkinEdit(QWidget *parent) : QLineEdit(parent) {}
void SkinEdit::SetBorderColor(const QColor &) {}
SkinMemo::SkinMemo(QWidget *parent) : QPlainTextEdit(parent) {}
void SkinMemo::SetBorderColor(const QColor &) {}
void SkinMemo::SetTextColor(const QColor &) {}
QString SkinMemo::Text() const { return Lines().join(QStringLiteral("\r\n")); }
void SkinMemo::SetLines(const QStringList &lines) { setPlainText(lines.join(QLatin1Char('\n'))); }
void SkinMemo::AppendLine(const QString &line) { appendPlainText(line); }
QStringList SkinMemo::Lines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    // An empty document still has one empty block, reported as no lines. Text "a\n" gives two
    // lines: "a" and "".
    if (lines.size() == 1 && lines.front().isEmpty())
        return {};
    return lines;
}

} // namespace platform
