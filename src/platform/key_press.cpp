/*
 * Lets a caller watch a widget's key presses through an event filter that is owned by the widget
 * and so dies with it. Each press becomes one character: Return and Enter become character 13, and
 * any other key becomes the first character of its text. Keys that produce no text, such as arrows
 * or F-keys, are skipped. The event always passes on to the widget.
 */
#include "platform/key_press.h"

#include "platform/handler_guard.h"

#include <QEvent>
#include <QKeyEvent>

namespace platform {
namespace {

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject *owner, std::function<void(QObject *, QChar &)> handler)
        : QObject(owner), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            QChar key;
            // Both the main Return key and the keypad Enter key map to the same character, 13.
            if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
                key = QChar(13);
            else if (!keyEvent->text().isEmpty())
                key = keyEvent->text().front();
            // A null character means the key had no text, so the handler is not called.
            if (!key.isNull())
                RunGuarded([&] { handler_(watched, key); });
        }
        // Returning false lets the widget handle the press as well. A change the handler makes to
        // `key` stays in this local copy.
        return false;
    }

private:
    std::function<void(QObject *, QChar &)> handler_;
};

} // namespace

void OnKeyPress(QObject *widget, std::function<void(QObject *sender, QChar &key)> handler)
{
    widget->installEventFilter(new KeyPressFilter(widget, std::move(handler)));
}

} // namespace platform
