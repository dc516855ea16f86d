#pragma once

// The skin's colours, shared by the frame and the controls. Kept in one place
// so the two styles stay coherent.

#include "platform/skin/skin.h"

#include <QColor>
#include <QLinearGradient>

namespace platform::look {

// DeepBlue: the main window's frame, tab control and combo boxes.
inline QColor DeepBlueFrame() { return BgrColor(15263976); } // 232, 232, 232
inline const QColor DeepBlueBorder{0, 0, 0};
inline const QColor DeepBlueDark{12, 36, 86};
inline const QColor DeepBlueMid{28, 62, 132};
inline const QColor DeepBlueLight{92, 127, 192};
inline const QColor DeepBlueHighlight{150, 180, 230};

// WinXP: the dialogs' frames and every button.
inline QColor WinXPBorder() { return BgrColor(13118464); }     // 0, 44, 200
inline QColor WinXPBackground() { return BgrColor(14609391); } // 239, 235, 222
inline const QColor WinXPButtonBorder{0, 60, 116};
inline const QColor WinXPButtonTop{255, 255, 255};
inline const QColor WinXPButtonBottom{226, 223, 212};
inline const QColor WinXPHot{248, 179, 48};
inline const QColor WinXPFocus{105, 130, 238};
inline const QColor WinXPDisabledBorder{201, 199, 186};
inline const QColor WinXPDisabledText{161, 161, 146};
inline const QColor WinXPClose{224, 81, 47};

// A vertical gradient over `height` pixels from the top to the bottom colour,
// with a lighter band in the upper third, as glossy skins of the time had.
QLinearGradient GlossGradient(qreal top, qreal height, const QColor &light, const QColor &mid,
                              const QColor &dark);

} // namespace platform::look
