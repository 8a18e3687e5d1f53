#include "export/InstanceChannel.h"

#include "platform/core/Log.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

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
    if (m_server)
        m_server->close();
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
    // Left behind by a program that ended without closing it.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        logWarning("Cannot listen for later launches on %s: %s", m_name.c_str(),
                   m_server->errorString().toUtf8().constData());
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { accept(); });
    return true;
}

void InstanceChannel::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            std::vector<std::string> paths;
            bool bad = false;
            if (buffer->size() > static_cast<qsizetype>(kMaxMessageBytes))
                bad = true;
            else if (parseMessage(*buffer, paths, &bad)) {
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
                socket->abort();
            }
        });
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
