#pragma once

// Acting on a window once it is shown: a modal dialog opened by a queued
// request shows some events later, inside its own event loop.

#include <functional>

class QWidget;

// Runs `act` once, as soon as `window` is visible.
void WhenShown(QWidget *window, std::function<void()> act);
