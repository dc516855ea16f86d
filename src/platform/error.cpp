/*
 * Holds the program's one error type and turns any caught exception into the sentence shown to the
 * player.
 */
#include "platform/error.h"

#include <new>
#include <utility>

namespace platform {

Error::Error(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString())
{
}

void RaiseError(const QString &message)
{
    throw Error(message);
}

QString ExceptionMessage(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const Error &e) {
            return e.message();
        } catch (const std::bad_alloc &) {
            return QStringLiteral("内存不足，这一步没有完成；请关闭一些别的程序后再试一次。");
        } catch (...) {
            return QStringLiteral("程序出了意外的错误，这一步没有完成；请再试一次，如果还是这样，请重新启动程序。");
        }
    } catch (...) {
        // Making the text ran out of memory itself.
        return QString();
    }
}

} // namespace platform
