/*
 * Looks up the skinned title bar's buttons by object name anywhere under the window.
 */
#include "support/title_buttons.h"

#include <QAbstractButton>

QStringList TitleButtons(const QWidget *window)
{
    QStringList shown;
    for (const char *name : {"MinimizeButton", "MaximizeButton", "CloseButton"}) {
        const auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
        // isVisibleTo(window) ignores whether the window itself is shown, so a hidden window
        // reports the buttons it would show.
        if (button != nullptr && button->isVisibleTo(window))
            shown << QString::fromLatin1(name);
    }
    return shown;
}

bool ClickTitleClose(QWidget *window)
{
    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("CloseButton"));
    if (button == nullptr)
        return false;
    button->click();
    return true;
}
