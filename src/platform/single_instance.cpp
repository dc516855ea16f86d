#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_WIN

// The user of the process `pid`, compared with this process's user.
bool ProcessOfThisUser(DWORD pid)
{
    const auto userOf = [](HANDLE process) -> QByteArray {
        HANDLE token = nullptr;
        if (!OpenProcessToken(process, TOKEN_QUERY, &token))
            return {};
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        QByteArray buffer(int(size), '\0');
        const bool ok = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
        CloseHandle(token);
        if (!ok)
            return {};
        const PSID sid = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
        return QByteArray(static_cast<const char *>(sid), int(GetLengthSid(sid)));
    };
    const HANDLE other = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (other == nullptr)
        return false;
    const QByteArray theirs = userOf(other);
    CloseHandle(other);
    const QByteArray ours = userOf(GetCurrentProcess());
    return !ours.isEmpty() && theirs == ours;
}

// Whether the other end of the pipe `descriptor` is a process of this user.
bool PeerIsThisUser(qintptr descriptor, bool peerIsServer)
{
    const HANDLE pipe = reinterpret_cast<HANDLE>(descriptor);
    ULONG pid = 0;
    const BOOL found = peerIsServer ? GetNamedPipeServerProcessId(pipe, &pid) : GetNamedPipeClientProcessId(pipe, &pid);
    return found && ProcessOfThisUser(pid);
}

// Pipes share one namespace for the whole machine: the name carries the
// session, so that a user logged in twice runs one program per session.
QString SessionPart()
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return QStringLiteral("-s%1").arg(session);
}

#else

// A folder only this user can enter and write: not a link, the user's own,
// no access for group or others.
bool IsPrivateFolder(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// `path` made as a private folder, or already one.
bool MakePrivateFolder(const QString &path)
{
    ::mkdir(QFile::encodeName(path).constData(), S_IRWXU);
    return IsPrivateFolder(path);
}

bool PeerIsThisUser(qintptr descriptor, bool)
{
#if defined(Q_OS_LINUX)
    struct ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

// The longest socket path the system takes (sockaddr_un's sun_path).
constexpr int kMaxSocketPath = 100;

#endif

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance()
{
    if (server_ != nullptr)
        server_->close();
}

QString SingleInstance::PrivateFolder()
{
#ifdef Q_OS_WIN
    // The temporary folder is the user's own on Windows.
    return QDir::tempPath();
#else
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return runtime;
    const QString inTemp = QDir::tempPath() + QStringLiteral("/orvalin-") + QString::number(::geteuid());
    if (MakePrivateFolder(inTemp))
        return inTemp;
    // Another user made that folder first: the user's cache folder, which no
    // one else can write, when its path is short enough for a socket.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QString inCache = cache + QStringLiteral("/orvalin");
    if (MakePrivateFolder(inCache) && inCache.size() + NameFor(QString()).size() < kMaxSocketPath)
        return inCache;
    return {};
#endif
}

QString SingleInstance::LockFilePath(const QString &key)
{
    const QString folder = PrivateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + NameFor(key) + QStringLiteral(".lock");
}

QString SingleInstance::ServerName(const QString &key)
{
#ifdef Q_OS_WIN
    return NameFor(key) + SessionPart();
#else
    // A full path: the socket is made in the private folder.
    const QString folder = PrivateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + NameFor(key);
#endif
}

bool SingleInstance::BecomeFirst()
{
    if (server_ != nullptr)
        return true;
    const QString lockPath = LockFilePath(key_);
    const QString name = ServerName(key_);
    // No private folder: run alone rather than not at all, nor in a place
    // others could take.
    if (lockPath.isEmpty() || name.isEmpty())
        return true;
    lock_ = std::make_unique<QLockFile>(lockPath);
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError)
            return false;
        // The lock cannot be made at all: run alone.
        return true;
    }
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
        if (!PeerIsThisUser(socket->socketDescriptor(), false)) {
            socket->abort();
            continue;
        }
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
    const QString name = ServerName(key_);
    if (name.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // The first program may hold its lock a moment before it listens.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(int(qMin<qint64>(deadline.remainingTime(), 1000)))) {
            if (!PeerIsThisUser(socket.socketDescriptor(), true))
                return false;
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
