#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {

const QByteArray kReceipt = QByteArrayLiteral("ok\n");

// The key and the user's home folder, hashed: a name that fits every
// platform's socket names, the same for one user's processes only.
QString NameFor(const QString &key)
{
    const QByteArray material = (key + QLatin1Char('\n') + QDir::homePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(material, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("orvalin-") + QString::fromLatin1(hash);
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance()
{
    if (server_ != nullptr)
        server_->close();
}

QString SingleInstance::LockFilePath(const QString &key)
{
    return QDir::tempPath() + QLatin1Char('/') + NameFor(key) + QStringLiteral(".lock");
}

QString SingleInstance::ServerName(const QString &key)
{
    return NameFor(key);
}

bool SingleInstance::BecomeFirst()
{
    if (server_ != nullptr)
        return true;
    lock_ = std::make_unique<QLockFile>(LockFilePath(key_));
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError)
            return false;
        // The lock cannot be made at all (no temporary folder): run alone
        // rather than not at all.
    }
    const QString name = ServerName(key_);
    // A socket left by a killed program would block listening.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AnswerConnection);
    server_->listen(name);
    return true;
}

void SingleInstance::AnswerConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine().trimmed();
            socket->write(kReceipt);
            socket->flush();
            socket->disconnectFromServer();
            // The request is carried out after the sender has its receipt.
            QTimer::singleShot(0, this, [this, request] { emit requestReceived(request); });
        });
    }
}

bool SingleInstance::SendToFirst(const QByteArray &request, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // The first program may hold its lock a moment before it listens.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(ServerName(key_));
        if (socket.waitForConnected(int(qMin<qint64>(deadline.remainingTime(), 1000)))) {
            socket.write(request + '\n');
            socket.flush();
            QByteArray answer;
            while (!answer.contains('\n') && socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
                answer += socket.readAll();
            return answer.startsWith(kReceipt.trimmed());
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace platform
