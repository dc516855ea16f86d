#include "platform/handler_guard.h"

#include "platform/error.h"
#include "platform/messages.h"

namespace platform {

void ShowCaughtException(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const Error &e) {
            ShowErrorBox(e.message());
        } catch (...) {
            // Anything that is not our error kind becomes an error without text.
            ShowErrorBox(QString());
        }
    } catch (...) {
        // Showing the box itself failed; there is nothing left to tell the user.
    }
}

} // namespace platform
