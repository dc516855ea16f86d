#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

// One running program per key (a file path, say). The first start takes a
// lock file and listens on a local socket; a later start with the same key
// finds the lock taken, hands its request to the first over the socket and
// ends. A program killed without a chance to clean up leaves a stale lock:
// the lock file names its process, and is taken over once that process is
// gone; the socket it leaves behind is removed before listening again.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running program for the key and
    // listens for requests; false when another process runs for it.
    bool BecomeFirst();

    // Hands `request` (one line, without a line break) to the running
    // program; true when it confirmed receipt within `timeoutMs` (the first
    // answers once its start-up is done and its windows are up).
    bool SendToFirst(const QByteArray &request, int timeoutMs = 20000) const;

    // Where the lock and the socket for `key` are (the same user's processes
    // agree on them; other users' do not collide).
    static QString LockFilePath(const QString &key);
    static QString ServerName(const QString &key);

signals:
    void requestReceived(const QByteArray &request);

private:
    void AnswerConnection();

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
};

} // namespace platform
