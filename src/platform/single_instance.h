#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

// One running program per key (a file path, say) and user. The first start
// takes a lock file and listens on a local socket; a later start with the
// same key finds the lock taken, hands its request to the first over the
// socket and ends. A program killed without a chance to clean up leaves a
// stale lock: the lock file names its process, and is taken over once that
// process is gone; the socket it leaves behind is removed before listening
// again.
//
// Lock and socket live where only the user can reach them (PrivateFolder),
// so no other user can plant a lock that stops the program or a socket that
// swallows its start; both ends of a connection also check that the other
// belongs to the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running program for the key and
    // listens for requests; false when another process of the user runs for
    // it. Also true, without listening, when no private folder can be had:
    // the program runs alone rather than not at all.
    bool BecomeFirst();

    // Hands `request` (one line, without a line break) to the running
    // program; true when it confirmed receipt within `timeoutMs` (the first
    // answers once its start-up is done and its windows are up). A listener
    // of another user is never told anything and never believed.
    bool SendToFirst(const QByteArray &request, int timeoutMs = 20000) const;

    // The folder for lock and socket: on Unix the session's runtime folder
    // (XDG_RUNTIME_DIR) when it is the user's own and closed to others, else
    // a folder "orvalin-UID" in the temporary folder, made closed to others,
    // else one in the user's cache folder; a folder that is a symbolic link,
    // belongs to someone else or is open to others is never used. On Windows
    // the user's own temporary folder (the socket's name carries the user
    // and the session). Empty when none can be had.
    static QString PrivateFolder();

    // Where the lock and the socket for `key` are (the same user's processes
    // agree on them; other users' do not collide). Empty without a private
    // folder.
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
