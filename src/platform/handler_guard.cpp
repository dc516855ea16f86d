#include "platform/handler_guard.h"

#include "platform/error.h"
#include "platform/messages.h"

namespace platform {

void ShowCaughtException(std::exception_ptr error) noexcept
{
    try {
        ShowErrorBox(ExceptionMessage(error));
    } catch (...) {
        // Showing the box itself failed; there is nothing left to tell the user.
    }
}

} // namespace platform
