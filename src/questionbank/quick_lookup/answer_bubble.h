#pragma once

// The answer bubble: a small window over the game (over a full-screen one
// too) that tells the best answer of a lookup made while the game has the
// keyboard, without taking it: the answer, or the option to choose, large;
// the question it matched small; "可能是" before a guess, in grey. It goes
// after a few seconds, or at the player's next key.

#include "platform/keyboard/keyboard_state.h"
#include "platform/overlay_window.h"
#include "questionbank/answering/best_answer.h"
#include "questionbank/quick_lookup/bubble_place.h"

#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QVariantAnimation;

namespace questionbank {

// What the bubble says: a headline, a line below it, and whether the
// headline is only a guess.
struct BubbleContent {
    QString headline;
    QString detail;
    bool guess = false;
};

// The bubble's content for a best match, and for a lookup that found none.
BubbleContent BubbleContentFor(const BestAnswer &best);
BubbleContent NothingFoundContent();

class AnswerBubble : public platform::OverlayWindow {
    Q_OBJECT
public:
    // How long the bubble stays before it fades, and how long the fading
    // takes.
    static constexpr int kShownMs = 6000;
    static constexpr int kFadeMs = 500;

    explicit AnswerBubble(QWidget *parent = nullptr);

    // Shows `content` at `place` on the screen of `readArea` (the region the
    // question was read from, in Qt's global coordinates; empty when it was
    // copied), without taking the keyboard from the window that has it.
    void Present(const BubbleContent &content, BubblePlace place, const QRect &readArea);

    // Where the keys' state comes from (the system's by default; tests give
    // their own).
    using KeySource = std::function<std::optional<platform::KeysDown>()>;
    void SetKeySource(KeySource source);

signals:
    // The bubble has been drawn on the screen.
    void Painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void WatchKeys();
    void StartFading();

    QLabel *guess_ = nullptr;
    QLabel *headline_ = nullptr;
    QLabel *detail_ = nullptr;
    QTimer *shown_ = nullptr;
    QTimer *keyWatch_ = nullptr;
    QVariantAnimation *fade_ = nullptr;
    KeySource keySource_;
    platform::KeysDown keysBefore_;
};

} // namespace questionbank
