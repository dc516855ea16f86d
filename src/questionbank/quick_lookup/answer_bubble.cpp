/*
 * Builds the bubble's labels, timers and fade, and runs its life. Present fills the labels and
 * elides long texts to the bubble's width. It then places the bubble with PlaceBubble on the
 * screen of the area read, shows it without focus, and starts two timers. The key-watch timer
 * polls the key source every 100 ms and hides the bubble at once when a new key goes down. The
 * shown timer, after kShownMs, stops that watch and starts the opacity fade, whose end hides the
 * window. Each Present stops a running fade and restores full opacity, so a new answer replaces a
 * fading one.
 */
#include "questionbank/quick_lookup/answer_bubble.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace questionbank {

namespace {

// ---- look ----
constexpr int kHeadlinePixels = 22;
constexpr int kDetailPixels = 13;
// Widest the bubble's text may run: headline and detail are elided to this minus both paddings,
// 520 − 20 = 500 pixels.
constexpr int kMostWidth = 520;
constexpr int kPadding = 10;
constexpr int kBorderWidth = 2;
const QColor kBackground{0x1e, 0x24, 0x32};
const QColor kBorder{0xe8, 0xc8, 0x6a};
const QColor kHeadlineColour{0xff, 0xf2, 0xc8};
const QColor kDetailColour{0xb8, 0xc0, 0xd0};
const QColor kGuessColour{0x9a, 0xa0, 0xaa};

// A key is looked for this often while the bubble shows.
constexpr int kKeyWatchMs = 100;

// ---- texts ----
const QString kBubbleName = QStringLiteral("答案气泡");
const QString kNothingFound = QStringLiteral("没有找到匹配的题目");
const QString kNothingFoundDetail = QStringLiteral("在速查中可把这道题加入题库");

// Plain text format shows a question that contains markup characters as written, not as rich text.
QLabel *MakeLabel(QWidget *parent, const char *name, int pixels, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A QLabel draws its text in the palette's WindowText role, so that is the role changed.
void Colour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Uses the screen under the read area's centre. When the area is empty or its centre lies on no
// screen, it uses the screen under the mouse, and failing that the primary one.
QScreen *ScreenFor(const QRect &readArea)
{
    QScreen *screen = readArea.isValid() ? QGuiApplication::screenAt(readArea.center()) : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::screenAt(QCursor::pos());
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

} // namespace

BubbleContent BubbleContentFor(const BestAnswer &best)
{
    // simplified() collapses line breaks and runs of whitespace into single spaces, so the
    // question fits the detail's one line.
    return {Headline(best), best.question.simplified(), best.guess};
}

BubbleContent NothingFoundContent()
{
    return {kNothingFound, kNothingFoundDetail, false};
}

AnswerBubble::AnswerBubble(QWidget *parent) : platform::OverlayWindow(parent)
{
    setObjectName(QStringLiteral("AnswerBubble"));
    setAccessibleName(kBubbleName);
    setWindowTitle(kBubbleName);

    // The guess label's text is set once; Present only shows or hides it.
    guess_ = MakeLabel(this, "BubbleGuess", kDetailPixels, false);
    guess_->setText(GuessText());
    Colour(guess_, kGuessColour);
    headline_ = MakeLabel(this, "BubbleHeadline", kHeadlinePixels, true);
    detail_ = MakeLabel(this, "BubbleQuestion", kDetailPixels, false);
    Colour(detail_, kDetailColour);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(guess_, 0, Qt::AlignBottom);
    top->addWidget(headline_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding - 2, kPadding, kPadding - 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(detail_);
    // SetFixedSize makes the window exactly its layout's size hint, so adjustSize in Present fits
    // it to each new text.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    shown_ = new QTimer(this);
    shown_->setSingleShot(true);
    shown_->setInterval(kShownMs);
    connect(shown_, &QTimer::timeout, this, &AnswerBubble::StartFading);

    keyWatch_ = new QTimer(this);
    keyWatch_->setInterval(kKeyWatchMs);
    connect(keyWatch_, &QTimer::timeout, this, &AnswerBubble::WatchKeys);
    keySource_ = [] { return platform::KeysDownNow(); };

    fade_ = new QVariantAnimation(this);
    fade_->setStartValue(1.0);
    fade_->setEndValue(0.0);
    fade_->setDuration(kFadeMs);
    connect(fade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setWindowOpacity(value.toDouble()); });
    // The hidden window keeps opacity 0 until the next Present sets it back to 1.
    connect(fade_, &QVariantAnimation::finished, this, &QWidget::hide);
}

void AnswerBubble::SetKeySource(KeySource source)
{
    keySource_ = std::move(source);
}

void AnswerBubble::Present(const BubbleContent &content, BubblePlace place, const QRect &readArea)
{
    fade_->stop();
    setWindowOpacity(1.0);
    guess_->setVisible(content.guess);
    // Long texts are cut with "…": the bubble stays small over the game.
    const int headlineWidth = kMostWidth - 2 * kPadding - (content.guess ? guess_->sizeHint().width() : 0);
    headline_->setText(headline_->fontMetrics().elidedText(content.headline, Qt::ElideRight, headlineWidth));
    Colour(headline_, content.guess ? kGuessColour : kHeadlineColour);
    detail_->setText(detail_->fontMetrics().elidedText(content.detail, Qt::ElideRight, kMostWidth - 2 * kPadding));
    // An empty detail is hidden so the bubble keeps no blank row.
    detail_->setVisible(!content.detail.isEmpty());
    adjustSize();

    QScreen *screen = ScreenFor(readArea);
    // Placement needs the final size, which is why it comes after adjustSize.
    setGeometry(PlaceBubble(size(), place, readArea, screen->geometry()));
    ShowWithoutFocus();

    // Keys held now (the hotkey just pressed) are not the next key.
    keysBefore_ = keySource_().value_or(platform::KeysDown());
    keyWatch_->start();
    shown_->start();
}

void AnswerBubble::WatchKeys()
{
    // A bubble hidden some other way stops the watch on its next tick.
    if (!isVisible()) {
        keyWatch_->stop();
        return;
    }
    const std::optional<platform::KeysDown> now = keySource_();
    // A poll that gives no state skips this tick and keeps the earlier baseline.
    if (!now)
        return;
    if (platform::NewKeyDown(keysBefore_, *now)) {
        keyWatch_->stop();
        shown_->stop();
        fade_->stop();
        hide();
        return;
    }
    // The baseline moves each tick, so keys are compared with the previous poll, not with those
    // held when the bubble appeared.
    keysBefore_ = *now;
}

void AnswerBubble::StartFading()
{
    // Once fading starts, keys are no longer watched; the fade runs to its end and hides the
    // bubble.
    keyWatch_->stop();
    fade_->start();
}

void AnswerBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(QPen(kBorder, kBorderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A pen is centred on its path, so insetting by half its width keeps the whole 2-pixel border
    // inside the widget rather than half clipped.
    painter.drawRect(QRectF(rect()).adjusted(kBorderWidth / 2.0, kBorderWidth / 2.0, -kBorderWidth / 2.0,
                                             -kBorderWidth / 2.0));
    emit Painted();
}

} // namespace questionbank
