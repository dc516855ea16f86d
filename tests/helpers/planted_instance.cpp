// What another user could leave for Orvalin's single-instance channel, run
// as that user by the tests:
//   planted_instance listen PATH...   takes the lock PATH.lock and listens on
//                                     PATH for each PATH, answers "ok" to
//                                     every line and prints it ("got LINE");
//                                     prints "ready" once all listen
//   planted_instance send PATH LINE   sends LINE to PATH, prints the answer
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Print(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

int Listen(const QStringList &paths)
{
    std::vector<std::unique_ptr<QLockFile>> locks;
    for (const QString &path : paths) {
        QDir().mkpath(QFileInfo(path).path());
        locks.push_back(std::make_unique<QLockFile>(path + QStringLiteral(".lock")));
        if (!locks.back()->tryLock(0))
            return 1;
        auto *server = new QLocalServer(qApp);
        server->setSocketOptions(QLocalServer::WorldAccessOption);
        QLocalServer::removeServer(path);
        if (!server->listen(path))
            return 1;
        QObject::connect(server, &QLocalServer::newConnection, server, [server] {
            while (QLocalSocket *socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    while (socket->canReadLine()) {
                        Print("got " + socket->readLine().trimmed());
                        socket->write("ok\n");
                        socket->flush();
                    }
                });
            }
        });
    }
    Print("ready");
    return QCoreApplication::exec();
}

int Send(const QString &path, const QByteArray &line)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(5000))
        return 1;
    socket.write(line + '\n');
    socket.flush();
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    Print("answer " + answer.trimmed());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args.at(0) == QLatin1String("listen"))
        return Listen(args.mid(1));
    if (args.size() == 3 && args.at(0) == QLatin1String("send"))
        return Send(args.at(1), args.at(2).toUtf8());
    return 2;
}
