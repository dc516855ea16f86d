#include "platform/application.h"

#include "platform/webview/webview.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace platform {

void PrepareProcess()
{
#ifdef ORVALIN_WITH_WEBENGINE
    PrepareWebEngine();
#endif
#if defined(Q_OS_UNIX)
    // The web engine refuses to run as root with its sandbox on and would end
    // the whole process; switch the sandbox off only in that case.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

void SetUpApplication(QApplication &app, const QString &title, const QIcon &icon)
{
    app.setApplicationName(title);
    app.setApplicationDisplayName(title);
    app.setWindowIcon(icon);
    app.setQuitOnLastWindowClosed(false);

    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

} // namespace platform
