// A process of the same user that trickles a message into the instance
// channel, a byte a second, until told to stop: what must not lock out a
// later launch.
#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace rodozidi::test {

inline void trickleIntoChannel(const std::string& channel, const std::atomic<bool>& stop)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(channel));
    if (!socket.waitForConnected(2000))
        return;
    const QByteArray message = "rodozidi-open 1\n/a/very/slow/sender.qila";
    for (qsizetype at = 0; at < message.size() && !stop; ++at) {
        socket.write(message.mid(at, 1));
        if (!socket.waitForBytesWritten(1000) || socket.state() != QLocalSocket::ConnectedState)
            return;
        for (int tick = 0; tick < 10 && !stop; ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace rodozidi::test
