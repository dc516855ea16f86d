#pragma once

#include "platform/scoped_stand_in.h"

#include <QString>
#include <QStringList>
#include <functional>

// The two kinds of box the program shows:
//  - ShowMessage: a modal box captioned with the application's display name
//    (set by SetUpApplication), the text, one OK button, no icon, above and
//    centred over the window it belongs to (the modal or active window, or a
//    shown window kept on top), on the screen when there is none;
//  - the standard error box: the same caption, the error icon, the error's
//    message (with a full stop appended by ErrorBoxText), one OK button.
namespace platform {

void ShowMessage(const QString &text);
void ShowErrorBox(const QString &errorMessage);

// A question: the same kind of box with the question icon and one button per
// text of `buttons`, left to right; returns the index of the button chosen.
// `defaultButton` has the focus (Enter chooses it); closing the box (Esc, the
// title bar) chooses the last button, the cautious answer by convention.
int AskQuestion(const QString &text, const QStringList &buttons, int defaultButton = 0);

// The text the standard error box shows for an error message: the message
// with "." appended when it is not empty and its last character sorts after
// "." (so "Floating point division by zero" gains a full stop, while a message
// ending in ".", "!" or a blank does not, nor one ending in a Chinese full
// stop, exclamation or question mark).
QString ErrorBoxText(const QString &errorMessage);

// Where boxes go. Normally they are real modal boxes; a test installs a
// MessageRecorder so that it can see what was shown without a box blocking.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void message(const QString &text) = 0;
    virtual void errorBox(const QString &shownText) = 0;
    // The default answers every question with its default button.
    virtual int question(const QString &text, const QStringList &buttons, int defaultButton)
    {
        Q_UNUSED(text);
        Q_UNUSED(buttons);
        return defaultButton;
    }
};

// Installs itself as the presenter for its lifetime (the previous one comes
// back when it is destroyed) and records every box in order.
class MessageRecorder : public ScopedStandIn<MessagePresenter> {
public:
    void message(const QString &text) override;
    void errorBox(const QString &shownText) override;
    int question(const QString &text, const QStringList &buttons, int defaultButton) override;

    // Everything shown so far; error boxes are prefixed with "error: ".
    const QStringList &shown() const { return shown_; }
    QStringList messages() const;     // ShowMessage texts only
    QStringList errorBoxes() const;   // error box texts only (full stop included)
    // The questions asked so far (kept apart from shown()).
    const QStringList &questions() const { return questions_; }
    void clear()
    {
        shown_.clear();
        questions_.clear();
    }

    // Chooses the answer to a question, by the button's text; unset (or
    // returning a text that is not a button), the default button is chosen.
    std::function<QString(const QString &text, const QStringList &buttons)> onQuestion;

    // Runs when a message box is shown, after it is recorded; tests use it to
    // act while the "box" is up (for example to check where the focus is).
    std::function<void(const QString &)> onMessage;

private:
    QStringList shown_;
    QStringList questions_;
};

} // namespace platform
