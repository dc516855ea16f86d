// The web view of a build with QtWebEngine.
#include "platform/webview/webview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

// Qt's own (exported by QtGui): the context every OpenGL context of the
// application shares with, the one the web engine draws with.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace platform {
namespace {

// Whether starting the web engine in this process is safe. The engine ends
// the whole process, not just the view, when it runs as root with its sandbox
// on, and it needs the program's name as its first argument.
bool EngineCanRun()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return false;
#if defined(Q_OS_UNIX)
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
#endif
    return true;
}

// The engine's own pages (such as the one shown when a page cannot be
// reached) in Chinese, like the rest of the program. Read once, when the
// first view starts the engine.
void UseChineseEnginePages()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--lang="))
        return;
    if (!flags.isEmpty())
        flags.append(' ');
    flags.append("--lang=zh-CN");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// Makes the shared context held since PrepareWebEngine, once.
void MakeSharedContext()
{
    QOpenGLContext *shared = qt_gl_global_share_context();
    if (shared != nullptr && !shared->isValid()) {
        shared->setScreen(QGuiApplication::primaryScreen());
        shared->create();
    }
}

} // namespace

void PrepareWebEngine()
{
    // The engine's library asks for shared contexts as it is loaded, and the
    // application would make the shared context as it is created: the
    // OpenGL driver (for a software one tens of megabytes and a tenth of a
    // second) would load before the first window shows. A context not yet
    // made stands in its place instead: the application makes none, the
    // engine's checks find one, and it is made when the engine starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    if (qt_gl_global_share_context() == nullptr)
        qt_gl_set_global_share_context(new QOpenGLContext);
}

void WebView::Navigate(const QUrl &address)
{
    requests_.append(address);
    pending_ = address;
    QueueOpen();
}

void WebView::QueueOpen()
{
    if (openQueued_ || waitingForWindow_)
        return;
    openQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { OpenPending(); }, Qt::QueuedConnection);
}

// Waits for a shown window to reach the screen before starting the engine.
bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (waitingForWindow_ && event->type() == QEvent::Expose) {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (handle != nullptr && handle->isExposed()) {
            handle->removeEventFilter(this);
            waitingForWindow_ = false;
            QueueOpen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WebView::OpenPending()
{
    openQueued_ = false;
    if (showing_ == Display::Link) {
        ShowLink(pending_);
        return;
    }
    auto *view = qobject_cast<QWebEngineView *>(content_);
    if (view == nullptr) {
        QWidget *top = window();
        QWindow *handle = top->windowHandle();
        if (top->isVisible() && handle != nullptr && !handle->isExposed()) {
            waitingForWindow_ = true;
            handle->installEventFilter(this);
            return;
        }
        if (!EngineCanRun()) {
            ShowLink(pending_);
            return;
        }
        UseChineseEnginePages();
        MakeSharedContext();
        try {
            view = new QWebEngineView;
        } catch (...) {
            ShowLink(pending_);
            return;
        }
        view->setObjectName(QStringLiteral("WebEngineView"));
        connect(view, &QWebEngineView::loadFinished, this, &WebView::loadFinished);
        connect(view->page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        ShowLink(pending_);
                });
        SetContent(view, Display::WebPage);
    }
    view->load(pending_);
}

} // namespace platform
