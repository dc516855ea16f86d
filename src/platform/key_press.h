#pragma once

#include <QChar>
#include <QObject>
#include <functional>

namespace platform {

// Calls `handler(sender, key)` for every character key pressed in `widget`
// (Enter arrives as character 13), guarded like every handler. The key press
// itself still reaches the widget afterwards.
void OnKeyPress(QObject *widget, std::function<void(QObject *sender, QChar &key)> handler);

} // namespace platform
