// The forms' plain labels: a fixed text in a colour of its own.
#include "platform/skin/skin.h"

#include <QLabel>

namespace platform {

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour,
                  const QRect &geometry, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setGeometry(geometry);
    return label;
}

} // namespace platform
