#include "export/InstanceChannel.h"

#include "platform/core/Log.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLocalServer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace rodozidi {

namespace {

// "rodozidi-open <count>\n", then each path followed by a NUL; the answer is "ok\n".
constexpr const char* kMagic = "rodozidi-open ";
constexpr const char* kAnswer = "ok\n";

// The paths of a complete message; false while more bytes are needed, and
// *bad when the message can never be valid.
bool parseMessage(const QByteArray& data, std::vector<std::string>& paths, bool* bad)
{
    *bad = false;
    const qsizetype eol = data.indexOf('\n');
    if (eol < 0) {
        *bad = data.size() > 64;
        return false;
    }
    const QByteArray head = data.left(eol);
    if (!head.startsWith(kMagic)) {
        *bad = true;
        return false;
    }
    bool ok = false;
    const qulonglong count = head.mid(static_cast<qsizetype>(std::strlen(kMagic))).toULongLong(&ok);
    if (!ok || count > InstanceChannel::kMaxPaths) {
        *bad = true;
        return false;
    }
    paths.clear();
    qsizetype pos = eol + 1;
    for (qulonglong i = 0; i < count; ++i) {
        const qsizetype nul = data.indexOf('\0', pos);
        if (nul < 0)
            return false;
        paths.emplace_back(data.constData() + pos, static_cast<std::size_t>(nul - pos));
        pos = nul + 1;
    }
    return true;
}

} // namespace

std::string InstanceChannel::defaultName() { return "rodozidi-" + std::to_string(::getuid()); }

InstanceChannel::InstanceChannel(std::string name) : m_name(std::move(name)) {}

InstanceChannel::~InstanceChannel()
{
    m_watch.reset();
    // The sockets go with the server, while the counts they touch still exist.
    if (m_server)
        m_server->close();
    m_server.reset();
}

bool InstanceChannel::isListening() const { return m_server && m_server->isListening(); }

bool InstanceChannel::listen()
{
    if (isListening())
        return true;
    const QString name = QString::fromStdString(m_name);
    // Qt puts a user-only socket in place by renaming it over whatever is
    // there, so a running program is found by asking, not by a failed listen.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    if (!openSocket())
        return false;
    // Qt closes a server whose accept fails (no file descriptors left) and
    // never opens it again: the watch does.
    m_watch = std::make_unique<QTimer>();
    m_watch->setInterval(watchMs);
    QObject::connect(m_watch.get(), &QTimer::timeout, m_watch.get(), [this] { watch(); });
    m_watch->start();
    return true;
}

bool InstanceChannel::openSocket()
{
    const QString name = QString::fromStdString(m_name);
    // Left behind by a program that ended without closing it, or by our own lost server.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kMaxConnections);
    if (!m_server->listen(name)) {
        logWarning("Cannot listen for later launches on %s: %s", m_name.c_str(),
                   m_server->errorString().toUtf8().constData());
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { accept(); });
    return true;
}

void InstanceChannel::watch()
{
    if (isListening())
        return;
    logWarning("The channel for later launches was lost; listening again on %s", m_name.c_str());
    if (m_server)
        m_server->close();
    m_server.reset();
    m_connections = 0;
    openSocket();
}

void InstanceChannel::loseSocket()
{
    if (m_server)
        m_server->close();
}

void InstanceChannel::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMaxConnections) {
            // Busy: this one is closed at once and keeps nothing.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        QObject::connect(socket, &QObject::destroyed, m_server.get(), [this] { --m_connections; });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // One deadline from the accept on, never restarted by a read: a
        // sender that trickles bytes is let go as one that sends nothing.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        deadline->setInterval(deadlineMs);
        QObject::connect(deadline, &QTimer::timeout, socket, [socket] {
            logDebug("A later launch did not send its message in time; its connection is closed");
            socket->abort();
            socket->deleteLater();
        });
        deadline->start();
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, deadline] {
            buffer->append(socket->read(static_cast<qint64>(kMaxMessageBytes) + 1 - buffer->size()));
            std::vector<std::string> paths;
            bool bad = false;
            if (buffer->size() > static_cast<qsizetype>(kMaxMessageBytes))
                bad = true;
            else if (parseMessage(*buffer, paths, &bad)) {
                deadline->stop();
                buffer->clear();
                socket->write(kAnswer);
                socket->flush();
                socket->disconnectFromServer();
                logDebug("A later launch handed over %zu paths\n", paths.size());
                if (onPaths)
                    onPaths(paths);
                return;
            }
            if (bad) {
                logWarning("Ignored a malformed message from a later launch");
                buffer->clear();
                deadline->stop();
                socket->abort();
                socket->deleteLater();
            }
        });
    }
}

bool InstanceChannel::handOver(const std::vector<std::string>& paths, const std::string& name, int patienceMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (sendToRunning(paths, name, 2000))
            return true;
        if (waited.elapsed() >= patienceMs)
            return false;
        QThread::msleep(100);
    }
}

bool InstanceChannel::sendToRunning(const std::vector<std::string>& paths, const std::string& name, int timeoutMs)
{
    if (paths.size() > kMaxPaths) {
        logWarning("Only the first %zu of %zu paths are handed over", kMaxPaths, paths.size());
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const std::size_t n = std::min(paths.size(), kMaxPaths);
    QByteArray message = QByteArray(kMagic) + QByteArray::number(static_cast<qulonglong>(n)) + '\n';
    for (std::size_t i = 0; i < n; ++i) {
        const QString absolute = QFileInfo(QString::fromStdString(paths[i])).absoluteFilePath();
        message += absolute.toUtf8();
        message += '\0';
    }
    if (message.size() > static_cast<qsizetype>(kMaxMessageBytes)) {
        logWarning("The paths are too long to hand over");
        return false;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
        answer += socket.readAll();
    }
    return answer == kAnswer;
}

} // namespace rodozidi
