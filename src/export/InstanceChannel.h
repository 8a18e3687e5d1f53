// One running program per user: the first start listens on a local socket,
// a later start hands its paths to it and ends. Paths travel as absolute
// paths; the running program receives them on its main thread. Whatever
// another process sends, the channel holds a bounded number of connections,
// bytes and seconds, and keeps listening after its socket is lost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QTimer;

namespace rodozidi {

class InstanceChannel {
public:
    // Bounds of one message from another launch.
    static constexpr std::size_t kMaxPaths = 256;
    static constexpr std::size_t kMaxMessageBytes = std::size_t { 1 } << 20;
    // Connections served at once; more are closed at once.
    static constexpr int kMaxConnections = 8;
    // A connection's whole message must arrive within this time, however
    // it trickles in: a sender that keeps a connection open with a byte now
    // and then cannot hold a place that a later launch needs.
    static constexpr int kDeadlineMs = 3000;
    // How often a channel that lost its socket (no file descriptors left,
    // the socket file removed) tries to listen again.
    static constexpr int kWatchMs = 1000;

    // Per user: "rodozidi-<uid>".
    static std::string defaultName();

    explicit InstanceChannel(std::string name = defaultName());
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Starts listening; a socket left behind by a program that died is
    // replaced. False when another running program listens already.
    bool listen();
    bool isListening() const;
    const std::string& name() const { return m_name; }

    // The deadline and the watch's interval (tests shorten them before listen).
    int deadlineMs { kDeadlineMs };
    int watchMs { kWatchMs };

    // Called on the main thread with each launch's paths.
    std::function<void(const std::vector<std::string>&)> onPaths;

    // A later launch: hands the paths (made absolute) to the running
    // program and waits for its answer. False when none is running or it
    // did not answer in time.
    static bool sendToRunning(const std::vector<std::string>& paths, const std::string& name = defaultName(),
                              int timeoutMs = 3000);
    // A later launch that found the program running (its lock taken): the
    // running program may not listen yet, so the hand-over is tried again
    // until it is taken or `patienceMs` have passed.
    static bool handOver(const std::vector<std::string>& paths, const std::string& name = defaultName(),
                         int patienceMs = 30000);

    // Connections being served now (tests).
    int connections() const { return m_connections; }
    // Drops the socket as running out of file descriptors does (tests).
    void loseSocket();

private:
    void accept();
    bool openSocket();
    void watch();

    std::string m_name;
    std::unique_ptr<QLocalServer> m_server;
    std::unique_ptr<QTimer> m_watch;
    int m_connections { 0 };
};

} // namespace rodozidi
