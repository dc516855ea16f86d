#include "platform/application.h"

#include "platform/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTranslator>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace platform {

void PrepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#if defined(Q_OS_UNIX)
    // The web engine refuses to run as root with its sandbox on and would end
    // the whole process; switch the sandbox off only in that case.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

void SetUpApplication(QApplication &app)
{
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    app.setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    app.setWindowIcon(ApplicationIcon());
    app.setQuitOnLastWindowClosed(false);

    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        // A pet's paw: one pad and four toes on a deep-blue disc.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 44, 200));
        p.drawEllipse(QRectF(0, 0, s, s));
        p.setBrush(QColor(255, 236, 170));
        p.drawEllipse(QRectF(s * 0.30, s * 0.45, s * 0.40, s * 0.34));
        p.drawEllipse(QRectF(s * 0.16, s * 0.30, s * 0.15, s * 0.18));
        p.drawEllipse(QRectF(s * 0.33, s * 0.16, s * 0.15, s * 0.18));
        p.drawEllipse(QRectF(s * 0.52, s * 0.16, s * 0.15, s * 0.18));
        p.drawEllipse(QRectF(s * 0.69, s * 0.30, s * 0.15, s * 0.18));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform
