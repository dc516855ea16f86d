#pragma once

#include <QStringList>

class QWidget;

// The skinned title bar's buttons that `window` shows, of "MinimizeButton",
// "MaximizeButton" and "CloseButton" in that order.
QStringList TitleButtons(const QWidget *window);
// Presses the title bar's close button; false when there is none.
bool ClickTitleClose(QWidget *window);
