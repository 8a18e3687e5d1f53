/*
 * Runs both ends of the local socket through which a later start of the program hands its file
 * paths to the one already running. The listening channel lives on the test's thread and passes
 * paths to onPaths while Qt events are being served, so blocking senders run on threads of their
 * own as the test pumps events. Each test has its own socket path in a temporary folder. Besides
 * plain delivery, the tests cover leftover sockets, malformed input, idle and slow clients, a lost
 * server and a start that comes too early.
 */
#include "export/InstanceChannel.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"
#include "support/SlowSender.h"

#include <QCoreApplication>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Runs the sender on its own thread while this thread serves the events.
bool sendWhileServing(const std::vector<std::string>& paths, const std::string& name)
{
    // The sender blocks for up to 3000 ms until it is answered, and the answer comes from a
    // channel on this thread. Called directly, it would wait for events that nobody serves.
    auto sent = std::async(std::launch::async, [&] { return InstanceChannel::sendToRunning(paths, name, 3000); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // One more round for events that came in between the last pass of the loop and the end of the
    // sender.
    QCoreApplication::processEvents();
    return sent.get();
}

struct ChannelFixture : ::testing::Test {
    // Qt needs its application object before events can be served, so it is made ahead of each
    // test body.
    ChannelFixture() { ensureGuiApp(); }
    LogCapture quiet;
    DocumentTempFolder folder;
    // Built from folder, which must therefore be declared first. It is a full path, so a test can
    // also bind a plain socket to the same place.
    std::string name { folder.file("channel") };
};

} // namespace

TEST_F(ChannelFixture, ALaterLaunchHandsItsPathsToTheRunningOne)
{
    InstanceChannel running(name);
    // One entry per message, so that a message without paths is counted too.
    std::vector<std::vector<std::string>> received;
    running.onPaths = [&](const std::vector<std::string>& paths) { received.push_back(paths); };
    ASSERT_TRUE(running.listen());

    InstanceChannel second(name);
    EXPECT_FALSE(second.listen()) << "one running program per user";

    // Relative paths are made absolute on the sender's side, because the running program may have
    // another working folder. Sent from /work, relative/b.png arrives as /work/relative/b.png.
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_TRUE(sendWhileServing({ "/tmp/a drawing.qila", "relative/b.png", "ünïcode.qila" }, name));
    // A start without files still reports itself, and the running program gets an empty list.
    ASSERT_TRUE(sendWhileServing({}, name));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (std::vector<std::string> { "/tmp/a drawing.qila", cwd + "/relative/b.png", cwd + "/ünïcode.qila" }));
    EXPECT_TRUE(received[1].empty());
}

TEST_F(ChannelFixture, NobodyListeningMeansThisLaunchIsTheFirst)
{
    // Needs no second thread: with no channel on this thread there is nothing to serve while the
    // call waits.
    EXPECT_FALSE(InstanceChannel::sendToRunning({ "/tmp/x.qila" }, name, 200));
}

TEST_F(ChannelFixture, ASocketLeftByADeadProgramIsTakenOver)
{
    // A bound socket file that nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", name.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    // Closing the descriptor leaves the socket file behind. This also catches a path too long for
    // sun_path, which snprintf would have cut short.
    ASSERT_TRUE(std::filesystem::exists(name));

    InstanceChannel running(name);
    EXPECT_TRUE(running.listen());
    std::vector<std::string> got;
    running.onPaths = [&](const std::vector<std::string>& paths) { got = paths; };
    EXPECT_TRUE(sendWhileServing({ "/x.qila" }, name));
    EXPECT_EQ(got, std::vector<std::string> { "/x.qila" });
}

TEST_F(ChannelFixture, MalformedMessagesAreDropped)
{
    InstanceChannel running(name);
    int calls = 0;
    running.onPaths = [&](const std::vector<std::string>&) { ++calls; };
    ASSERT_TRUE(running.listen());
    // A line of ordinary text, a header with a large number and nothing after it, and 200 bytes
    // without a line end.
    for (const QByteArray& junk : { QByteArray("hello there, this is not the message you are looking for\n"),
                                    QByteArray("rodozidi-open 99999\n"), QByteArray(200, 'x') }) {
        // Uses a bare socket because sendToRunning writes well-formed messages only. The lambda
        // refers to junk, which stays valid as the loop below waits for the thread.
        auto done = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString(name));
            if (!socket.waitForConnected(2000))
                return false;
            socket.write(junk);
            socket.waitForBytesWritten(2000);
            socket.waitForDisconnected(2000);
            return true;
        });
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        EXPECT_TRUE(done.get());
    }
    EXPECT_EQ(calls, 0);
    // Shows that the junk has neither been delivered nor left the channel unable to take a proper
    // message.
    EXPECT_TRUE(sendWhileServing({ "/still/works.qila" }, name));
    EXPECT_EQ(calls, 1);
}

namespace {

// Serves events until the condition holds or the time is up.
bool serveUntil(const std::function<bool()>& done, int ms)
{
    // A steady clock, so that a change of the system time neither stretches nor shortens the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

// Another process of the same user may hold connections open, send half a
// message or nothing: the channel holds a bounded number for a bounded time
// and still takes the next launch.
TEST_F(ChannelFixture, IdleAndSurplusConnectionsAreBoundedAndLetGo)
{
    InstanceChannel running(name);
    // Shortened before listening starts, so that the idle connections run out well within the 3000
    // ms waited below.
    running.deadlineMs = 300;
    int calls = 0;
    running.onPaths = [&](const std::vector<std::string>&) { ++calls; };
    ASSERT_TRUE(running.listen());
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 3 * InstanceChannel::kMaxConnections; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(QString::fromStdString(name));
        // A header and the start of a path: enough to look like a message on its way, never enough
        // to complete it.
        socket->write("rodozidi-open 1\n/half");
        socket->flush();
        // The sockets are kept alive, since destroying them would close the connections from this
        // side and prove nothing about the channel.
        idle.push_back(std::move(socket));
    }
    // Waits for a first connection; otherwise the later wait for zero could succeed before the
    // channel had accepted anything.
    EXPECT_TRUE(serveUntil([&] { return running.connections() > 0; }, 3000));
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_LE(running.connections(), InstanceChannel::kMaxConnections);
    }
    EXPECT_TRUE(serveUntil([&] { return running.connections() == 0; }, 3000)) << "idle connections are closed";
    EXPECT_TRUE(sendWhileServing({ "/after/the/flood.qila" }, name));
    EXPECT_EQ(calls, 1);
}

TEST_F(ChannelFixture, ALostSocketIsOpenedAgain)
{
    InstanceChannel running(name);
    running.watchMs = 50;
    std::vector<std::string> got;
    running.onPaths = [&](const std::vector<std::string>& paths) { got = paths; };
    ASSERT_TRUE(running.listen());
    // As when an accept finds no file descriptor left: Qt closes the server.
    running.loseSocket();
    EXPECT_FALSE(running.isListening());
    // Nobody calls listen() a second time, so the channel has to notice the loss by itself while
    // events are served.
    EXPECT_TRUE(serveUntil([&] { return running.isListening(); }, 3000));
    EXPECT_TRUE(sendWhileServing({ "/later.qila" }, name));
    EXPECT_EQ(got, std::vector<std::string> { "/later.qila" });
}

// A second start that comes while the first is still starting (its lock
// taken, its channel not yet listening) waits for it instead of failing.
TEST_F(ChannelFixture, AnEarlySecondStartWaitsForTheChannel)
{
    auto handed = std::async(std::launch::async, [&] { return InstanceChannel::handOver({ "/early.qila" }, name, 10000); });
    // The condition never holds, so this simply serves events for 300 ms and lets the sender find
    // nobody there at first.
    serveUntil([] { return false; }, 300);
    InstanceChannel running(name);
    std::vector<std::string> got;
    running.onPaths = [&](const std::vector<std::string>& paths) { got = paths; };
    ASSERT_TRUE(running.listen());
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_TRUE(handed.get());
    EXPECT_EQ(got, std::vector<std::string> { "/early.qila" });
    EXPECT_FALSE(InstanceChannel::handOver({ "/nobody.qila" }, name + "-none", 300)) << "patience has an end";
}

// Senders that trickle a byte a second fill every place the channel has;
// each connection's whole message has one deadline, so they are let go and
// a later launch's file still arrives (with a restarted idle time they were
// held for as long as they kept trickling).
TEST_F(ChannelFixture, SlowSendersCannotLockOutALaterLaunch)
{
    InstanceChannel running(name);
    std::vector<std::string> got;
    running.onPaths = [&](const std::vector<std::string>& paths) { got = paths; };
    ASSERT_TRUE(running.listen());
    // Declared before the futures, whose destructors wait for their threads, so the flag outlives
    // the senders that read it.
    std::atomic<bool> stop { false };
    std::vector<std::future<void>> slow;
    for (int i = 0; i < InstanceChannel::kMaxConnections; ++i) {
        slow.push_back(std::async(std::launch::async, [&] { trickleIntoChannel(name, stop); }));
    }
    // The hand-over starts only when all places are taken; earlier it might slip into a free one.
    EXPECT_TRUE(serveUntil([&] { return running.connections() == InstanceChannel::kMaxConnections; }, 3000));
    auto handed = std::async(std::launch::async, [&] { return InstanceChannel::handOver({ "/wanted.qila" }, name, 8000); });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // Set only after the hand-over has ended, so the place it got was freed by the channel and not
    // by a sender that had left.
    stop = true;
    EXPECT_TRUE(handed.get()) << "the later launch was locked out";
    EXPECT_EQ(got, std::vector<std::string> { "/wanted.qila" });
    // Events are still served while the senders finish, as they may be waiting for the channel.
    for (auto& s : slow) {
        while (s.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
    }
}
