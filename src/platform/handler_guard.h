#pragma once

#include <QObject>
#include <utility>

// Every event handler runs inside RunGuarded: an Error ends the handler and is
// shown in the standard error box, any other thrown value becomes the same box
// with the general message of platform::ExceptionMessage, and nothing is ever
// thrown through Qt's event loop.
namespace platform {

void ShowCaughtException(std::exception_ptr error) noexcept;

template <typename Body>
void RunGuarded(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ShowCaughtException(std::current_exception());
    }
}

// Connects `signal` of `sender` to the handler `handler(Sender)` of `form`,
// guarded. Handlers take the sender as their one argument, like
// TFormBaby::BtnFindClick(QObject *Sender).
template <typename SenderT, typename Signal, typename Form>
QMetaObject::Connection Bind(SenderT *sender, Signal signal, Form *form,
                             void (Form::*handler)(QObject *))
{
    return QObject::connect(sender, signal, form, [form, handler, sender] {
        RunGuarded([&] { (form->*handler)(sender); });
    });
}

} // namespace platform
