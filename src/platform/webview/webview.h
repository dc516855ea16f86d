#pragma once

#include <QUrl>
#include <QWidget>

namespace platform {

// The relief page's embedded web view. Its one operation opens an address.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    void Navigate(const QUrl &address);
    // Every address the view was asked to open, in order.
    const QList<QUrl> &Requests() const { return requests_; }

private:
    QList<QUrl> requests_;
};

} // namespace platform
