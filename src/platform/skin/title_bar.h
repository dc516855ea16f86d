#pragma once

// The pieces of a skinned title bar: its background and caption, and the
// small buttons at its ends.

#include "platform/skin/skin.h"

#include <QAbstractButton>

class QPainter;

namespace platform {

enum class TitleButtonKind { ControlBox, Minimize, Maximize, Close };

class TitleButton : public QAbstractButton {
    Q_OBJECT
public:
    TitleButton(TitleButtonKind kind, SkinStyle style, QWidget *parent);

    TitleButtonKind Kind() const { return kind_; }
    // The maximize button shows the restore picture while maximized.
    void SetShowsRestore(bool restore);

    static QSize ButtonSize(SkinStyle style);
    static QSize ControlBoxSize() { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void PaintControlBox(QPainter &painter) const;
    void PaintGlyph(QPainter &painter, const QRectF &area, const QColor &color) const;

    TitleButtonKind kind_;
    SkinStyle style_;
    bool hovered_ = false;
    bool showsRestore_ = false;
};

// Title-bar background over `rect` (the full width, 32 pixels high) and the
// caption starting at `captionLeft`, elided before `captionRight`.
void PaintTitleBar(QPainter &painter, const QRect &rect, SkinStyle style, const QString &caption,
                   int captionLeft, int captionRight);

} // namespace platform
