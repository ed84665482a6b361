#include "app/RunningCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

using namespace Qt::StringLiterals;

namespace RunningCopy {

namespace {

const QByteArray REQUEST = "zeigen\n";
const QByteArray ANSWER = "gezeigt\n";
// A request is one short line; a peer that sends more or nothing is dropped.
constexpr qint64 LONGEST_REQUEST = 64;
constexpr int REQUEST_WAIT_MS = 2000;

// A name, not a path: the socket lies in the temporary folder, where a long data-folder
// path cannot make it too long for a socket.
QString socketName(const QString &lockFile)
{
    const QByteArray key = QDir(lockFile).absolutePath().toUtf8();
    return u"Kalvio-"_s + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(20));
}

} // namespace

bool listen(const QString &lockFile, std::function<void()> show, QObject *owner)
{
    auto *server = new QLocalServer(owner);
    // Only the account that runs the program may ask.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = socketName(lockFile);
    // The lock is held: a socket left by a copy that crashed is no running copy's.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, show = std::move(show)] {
        while (QLocalSocket *peer = server->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, show] {
                if (peer->bytesAvailable() > LONGEST_REQUEST) {
                    peer->abort();
                    return;
                }
                if (!peer->canReadLine())
                    return;
                if (peer->readLine(LONGEST_REQUEST + 1) == REQUEST) {
                    show();
                    peer->write(ANSWER);
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
        }
    });
    return true;
}

bool askToShow(const QString &lockFile, int milliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(lockFile));
    if (!socket.waitForConnected(milliseconds))
        return false;
    socket.write(REQUEST);
    if (!socket.waitForBytesWritten(milliseconds))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(std::min(milliseconds, REQUEST_WAIT_MS)))
            return false;
    }
    return socket.readLine(LONGEST_REQUEST + 1) == ANSWER;
}

} // namespace RunningCopy
