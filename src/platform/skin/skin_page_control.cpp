// The main window's tab control in the DeepBlue look.
#include "platform/skin/skin.h"
#include "platform/skin/skin_look.h"

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int kTabPadding = 8;

// Draws the tabs: the one in front in the frame's colour, open towards the
// page; the others in deep blue with white captions.
class SkinTabBar : public QTabBar {
public:
    explicit SkinTabBar(QWidget *parent) : QTabBar(parent)
    {
        setObjectName(QStringLiteral("SkinTabBar"));
        setDrawBase(false);
        setExpanding(false);
        setElideMode(Qt::ElideNone);
        setUsesScrollButtons(true);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(tabText(index)) + 2 * kTabPadding, SkinPageControl::kTabRowHeight};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int current = currentIndex();
        for (int i = 0; i < count(); ++i)
            if (i != current)
                PaintTab(painter, i, false);
        // The pane's top border runs under the tabs behind the one in front.
        painter.fillRect(QRect(0, height() - 1, width(), 1), look::DeepBlueBorder);
        if (current >= 0)
            PaintTab(painter, current, true);
    }

private:
    void PaintTab(QPainter &painter, int index, bool selected)
    {
        const QRect r = tabRect(index);
        if (!r.isValid())
            return;
        painter.save();
        // The selected tab is the full row high and joins the pane; the
        // others stand two pixels lower.
        const QRect body = selected ? r : r.adjusted(1, 2, -1, -1);
        QPainterPath path;
        path.moveTo(body.left() + 0.5, body.bottom() + 1);
        path.lineTo(body.left() + 0.5, body.top() + 3.5);
        path.quadTo(body.left() + 0.5, body.top() + 0.5, body.left() + 3.5, body.top() + 0.5);
        path.lineTo(body.right() - 2.5, body.top() + 0.5);
        path.quadTo(body.right() + 0.5, body.top() + 0.5, body.right() + 0.5, body.top() + 3.5);
        path.lineTo(body.right() + 0.5, body.bottom() + 1);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected) {
            QLinearGradient g(0, body.top(), 0, body.bottom());
            g.setColorAt(0.0, Qt::white);
            g.setColorAt(0.5, look::DeepBlueFrame());
            g.setColorAt(1.0, look::DeepBlueFrame());
            painter.fillPath(path, g);
        } else {
            const bool hot = underMouse() && body.contains(mapFromGlobal(QCursor::pos()));
            QColor light = look::DeepBlueLight, mid = look::DeepBlueMid;
            if (hot) {
                light = light.lighter(115);
                mid = mid.lighter(125);
            }
            painter.fillPath(path, look::GlossGradient(body.top(), body.height(), light, mid, look::DeepBlueDark));
        }
        painter.setPen(QPen(look::DeepBlueBorder, 1));
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (selected) // an orange line along the top marks the page in front
            painter.fillRect(QRect(body.left() + 2, body.top() + 1, body.width() - 4, 2), QColor(255, 170, 40));
        painter.setFont(font());
        painter.setPen(selected ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawText(body.adjusted(0, selected ? 1 : 0, 0, 0), Qt::AlignCenter | Qt::TextShowMnemonic,
                         tabText(index));
        if (selected && hasFocus()) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            painter.setPen(pen);
            painter.drawRect(body.adjusted(4, 4, -5, -4));
        }
        painter.restore();
    }
};

// Places the tab row 10 pixels from the left edge, 22 pixels high, and the
// page inside the pane's 1-pixel border below it.
class PageControlLayoutStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        const auto *tabs = qobject_cast<const QTabWidget *>(widget);
        if (tabs == nullptr)
            return QProxyStyle::subElementRect(element, option, widget);
        const QRect all = tabs->rect();
        const int row = SkinPageControl::kTabRowHeight;
        switch (element) {
        case SE_TabWidgetTabBar: {
            const int available = qMax(0, all.width() - SkinPageControl::kFirstTabLeft - 2);
            const int wanted = tabs->tabBar()->sizeHint().width();
            return {SkinPageControl::kFirstTabLeft, 0, qMin(wanted, available), row};
        }
        case SE_TabWidgetTabPane:
            return {0, row - 1, all.width(), qMax(0, all.height() - row + 1)};
        case SE_TabWidgetTabContents:
            return {1, row, qMax(0, all.width() - 2), qMax(0, all.height() - row - 1)};
        case SE_TabWidgetLeftCorner:
        case SE_TabWidgetRightCorner:
            return {};
        default:
            return QProxyStyle::subElementRect(element, option, widget);
        }
    }
};

} // namespace

SkinPageControl::SkinPageControl(QWidget *parent)
    : QTabWidget(parent), layoutStyle_(std::make_unique<PageControlLayoutStyle>())
{
    setStyle(layoutStyle_.get());
    setTabBar(new SkinTabBar(this));
    setFont(parent != nullptr ? parent->font() : UiFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::DeepBlueFrame());
    setPalette(pal);
    setAutoFillBackground(true);

    // Exactly one pageShown per bring-to-front: a click on another tab
    // changes the current page (currentChanged); a click on the tab already
    // in front changes nothing, so it is reported here.
    connect(this, &QTabWidget::currentChanged, this, &SkinPageControl::pageShown);
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == currentIndex())
            emit pageShown(index);
    });
    if (parent != nullptr && parent->layout() == nullptr) {
        auto *layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(this);
    }
}

SkinPageControl::~SkinPageControl()
{
    setStyle(nullptr); // back to the application's style before ours goes
}

void SkinPageControl::ShowPage(QWidget *page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    if (index == currentIndex())
        emit pageShown(index);
    else
        setCurrentIndex(index);
}

void SkinPageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (QWidget *page = widget(index))
        page->setAutoFillBackground(true);
}

void SkinPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect pane(0, kTabRowHeight - 1, width(), height() - kTabRowHeight + 1);
    painter.fillRect(pane, look::DeepBlueFrame());
    painter.setPen(look::DeepBlueBorder);
    painter.drawRect(pane.adjusted(0, 0, -1, -1));
}

} // namespace platform
