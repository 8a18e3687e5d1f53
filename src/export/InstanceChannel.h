// One running program per user: the first start listens on a local socket,
// a later start hands its paths to it and ends. Paths travel as absolute
// paths; the running program receives them on its main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;

namespace rodozidi {

class InstanceChannel {
public:
    // Bounds of one message from another launch.
    static constexpr std::size_t kMaxPaths = 256;
    static constexpr std::size_t kMaxMessageBytes = std::size_t { 1 } << 20;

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

    // Called on the main thread with each launch's paths.
    std::function<void(const std::vector<std::string>&)> onPaths;

    // A later launch: hands the paths (made absolute) to the running
    // program and waits for its answer. False when none is running or it
    // did not answer in time.
    static bool sendToRunning(const std::vector<std::string>& paths, const std::string& name = defaultName(),
                              int timeoutMs = 3000);

private:
    void accept();

    std::string m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace rodozidi
