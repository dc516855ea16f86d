#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// The one error kind of the program: a failure of the store, of a file
// operation or of the arithmetic, carrying the message the user is shown in
// the standard error box. Handlers never catch it themselves; the handler
// guard (handler_guard.h) does, at the boundary of every event handler.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Throws an Error carrying `message`.
[[noreturn]] void RaiseError(const QString &message);

// The message for the player of any thrown value: an Error's own message;
// running out of memory, and anything else (a fault of the program), said in
// a sentence of their own. For the places that catch everything: the handler
// guard and the threads that hand a failure back to a window.
QString ExceptionMessage(std::exception_ptr error) noexcept;

} // namespace platform
