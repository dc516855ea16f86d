#include "support/error_text.h"

#include "platform/error.h"

QString ErrorText(const std::function<void()> &body)
{
    try {
        body();
    } catch (const platform::Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}
