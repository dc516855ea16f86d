#pragma once

#include <QString>
#include <functional>

// The message of the platform::Error `body` raises, or "<no error>".
QString ErrorText(const std::function<void()> &body);
