#include "platform/messages.h"

#include "platform/place_holder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {

// Centred over the window the box belongs to (kept on its screen), or on the
// screen when it belongs to none. The box's frame is not known before it is
// shown: it is taken to be as wide as its owner's.
void Centre(QMessageBox &box)
{
    box.adjustSize();
    QWidget *owner = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    QScreen *screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const bool overOwner = owner != nullptr && owner->isVisible();
    QMargins frameMargins;
    if (overOwner) {
        const QRect ownerFrame = owner->frameGeometry();
        const QRect ownerClient = owner->geometry();
        frameMargins = QMargins(ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
                                ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    }
    QRect frame = box.geometry().marginsAdded(frameMargins);
    frame.moveCenter(overOwner ? owner->frameGeometry().center() : area.center());
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    // Held there while the window manager maps it (it may centre a dialog
    // on the screen otherwise).
    (new PlaceHolder(&box))->Hold(frame.topLeft());
}

// The window a box belongs to: the modal window in front, else the active
// one, else a shown window kept on top of the others. The box is transient
// for it, so the window manager puts it above that window even when the
// window stays on top of everything (a box behind it could never be
// answered).
QWidget *BoxOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->isWindow() && (window->windowFlags() & Qt::WindowStaysOnTopHint))
            return window;
    }
    return nullptr;
}

void ExecBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, BoxOwner());
    box.setTextFormat(Qt::PlainText);
    // The box keeps the desktop's look, not its owner's skin.
    box.setPalette(QApplication::palette());
    box.setFont(QApplication::font());
    box.setWindowModality(Qt::ApplicationModal);
    Centre(box);
    box.exec();
}

} // namespace

QString ErrorBoxText(const QString &errorMessage)
{
    // A sentence that already ends in a Chinese full stop, exclamation or
    // question mark is complete: a "." after it would be a second full stop.
    static const QString kChineseSentenceEnds = QStringLiteral("。！？");
    if (!errorMessage.isEmpty() && errorMessage.back() > QLatin1Char('.')
        && !kChineseSentenceEnds.contains(errorMessage.back()))
        return errorMessage + QLatin1Char('.');
    return errorMessage;
}

void ShowMessage(const QString &text)
{
    if (MessagePresenter *presenter = MessageRecorder::Installed()) {
        presenter->message(text);
        return;
    }
    ExecBox(QMessageBox::NoIcon, text);
}

void ShowErrorBox(const QString &errorMessage)
{
    const QString shown = ErrorBoxText(errorMessage);
    if (MessagePresenter *presenter = MessageRecorder::Installed()) {
        presenter->errorBox(shown);
        return;
    }
    ExecBox(QMessageBox::Critical, shown);
}

int AskQuestion(const QString &text, const QStringList &buttons, int defaultButton)
{
    if (MessagePresenter *presenter = MessageRecorder::Installed())
        return presenter->question(text, buttons, defaultButton);
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    BoxOwner());
    box.setTextFormat(Qt::PlainText);
    box.setPalette(QApplication::palette());
    box.setFont(QApplication::font());
    box.setWindowModality(Qt::ApplicationModal);
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::AcceptRole));
    if (added.isEmpty())
        return defaultButton;
    box.setDefaultButton(static_cast<QPushButton *>(added.value(defaultButton, added.first())));
    box.setEscapeButton(added.last());
    Centre(box);
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen >= 0 ? int(chosen) : int(added.size() - 1);
}

void MessageRecorder::message(const QString &text)
{
    shown_.append(text);
    if (onMessage)
        onMessage(text);
}

void MessageRecorder::errorBox(const QString &shownText)
{
    shown_.append(QStringLiteral("error: ") + shownText);
}

int MessageRecorder::question(const QString &text, const QStringList &buttons, int defaultButton)
{
    questions_.append(text);
    if (onQuestion) {
        const qsizetype chosen = buttons.indexOf(onQuestion(text, buttons));
        if (chosen >= 0)
            return int(chosen);
    }
    return defaultButton;
}

QStringList MessageRecorder::messages() const
{
    QStringList result;
    for (const QString &s : shown_)
        if (!s.startsWith(QStringLiteral("error: ")))
            result.append(s);
    return result;
}

QStringList MessageRecorder::errorBoxes() const
{
    QStringList result;
    for (const QString &s : shown_)
        if (s.startsWith(QStringLiteral("error: ")))
            result.append(s.mid(7));
    return result;
}

} // namespace platform
