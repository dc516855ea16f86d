#pragma once

#include <QUrl>
#include <QWidget>

namespace platform {

// The relief page's embedded web view. Its one operation opens an address.
//
// Built with QtWebEngine, the web engine is started only when the first
// address is to be opened, from the event loop after the call to Navigate and
// once a shown window is on screen, so that neither creating the window nor
// its first display waits for the engine. Until then the view is an empty
// white area. Where the engine cannot run (it would
// end the whole process when run as root with its sandbox on, or without a
// program name), and where its page process dies, the view shows the address
// as a link to open in the desktop's browser instead. Built without
// QtWebEngine, it always shows that link.
#ifdef ORVALIN_WITH_WEBENGINE
// Before QApplication exists: the OpenGL context the engine shares with the
// windows is not made with the application (which would load the OpenGL
// driver before the first window shows) but when the engine starts.
void PrepareWebEngine();
#endif

class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void Navigate(const QUrl &address);
    // Every address the view was asked to open, in order.
    const QList<QUrl> &Requests() const { return requests_; }

    enum class Display { Empty, WebPage, Link };
    // What the view shows now.
    Display Showing() const { return showing_; }

signals:
    // The web page finished loading (ok is false when the engine shows its
    // own error page instead, e.g. without a network).
    void loadFinished(bool ok);

#ifdef ORVALIN_WITH_WEBENGINE
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
#endif

private:
    void ShowLink(const QUrl &address);
    void SetContent(QWidget *content, Display showing);

    QList<QUrl> requests_;
#ifdef ORVALIN_WITH_WEBENGINE
    // The engine starts from the event loop, once a shown window is on screen.
    void QueueOpen();
    void OpenPending();
    QUrl pending_;
    bool openQueued_ = false;
    bool waitingForWindow_ = false;
#endif
    QWidget *content_ = nullptr;
    Display showing_ = Display::Empty;
};

} // namespace platform
