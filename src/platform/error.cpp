#include "platform/error.h"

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

} // namespace platform
