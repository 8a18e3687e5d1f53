/*
 * Checks the run loop and what is built on it: timers, display links, dispatch queues, the Qt
 * driver and a clock that can be held. The timing cases move a virtual clock with advance(), which
 * runs what falls due on the way. Moving the clock itself and then calling runDue() makes the loop
 * late instead. Serial queues work on their own threads in real time, so a case waits for them
 * before it reads results. Work sent to the main queue with async stays there until the main loop
 * turns.
 */
#include "support/PlatformTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "platform/RunLoopDriver.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using namespace rodozidi;

namespace {
// Adds only a suite name to the virtual-time fixture; the expected times below rest on its clock
// standing at 100 when a test begins.
class RunLoopTiming : public test::VirtualTimeTest { };
}

TEST_F(RunLoopTiming, TasksRunAtTheirTimeInOrder)
{
    std::vector<std::pair<int, double>> ran;
    auto& loop = RunLoop::main();
    // Tasks run by due time, not in the order of these calls; the two due at 101 keep their
    // scheduling order, 1 before 11.
    loop.schedule(now() + 2, [&] { ran.push_back({ 2, now() }); });
    loop.schedule(now() + 1, [&] { ran.push_back({ 1, now() }); });
    loop.schedule(now() + 1, [&] { ran.push_back({ 11, now() }); });
    const auto cancelled = loop.schedule(now() + 1.5, [&] { ran.push_back({ 99, now() }); });
    loop.cancel(cancelled);
    loop.post([&] { ran.push_back({ 0, now() }); });
    advance(1.5);
    // At 101.5 the posted task has run, then 1 and 11. Task 99 was due at this very moment, so
    // only cancel() explains its absence; task 2 waits for 102.
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], (std::pair<int, double> { 0, 100 }));
    EXPECT_EQ(ran[1], (std::pair<int, double> { 1, 101 }));
    EXPECT_EQ(ran[2], (std::pair<int, double> { 11, 101 }));
    EXPECT_DOUBLE_EQ(now(), 101.5);
    advance(1);
    EXPECT_EQ(ran.back(), (std::pair<int, double> { 2, 102 }));
}

TEST_F(RunLoopTiming, OneShotAndRepeatingTimers)
{
    std::vector<double> once, repeating;
    auto one = Timer::scheduled(0.5, false, [&](Timer&) { once.push_back(now()); });
    auto rep = Timer::scheduled(1.0 / 30, true, [&](Timer&) { repeating.push_back(now()); });
    advance(0.2);
    EXPECT_TRUE(once.empty());
    advance(0.8);
    EXPECT_EQ(once, (std::vector<double> { 100.5 }));
    EXPECT_FALSE(one->isValid());
    // The thirtieth tick falls on 101 itself: a tick due just as an advance ends is still
    // delivered.
    ASSERT_EQ(repeating.size(), 30u);
    EXPECT_NEAR(repeating[0], 100 + 1.0 / 30, 1e-9);
    EXPECT_NEAR(repeating[29], 101, 1e-9);
    rep->invalidate();
    advance(1);
    EXPECT_EQ(repeating.size(), 30u);
}

TEST_F(RunLoopTiming, ATimerCanInvalidateItselfAndFireEarly)
{
    int ticks = 0;
    auto t = Timer::scheduled(0.1, true, [&](Timer& self) {
        if (++ticks == 3)
            self.invalidate();
    });
    advance(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(t->isValid());

    int fired = 0;
    auto early = Timer::scheduled(10, false, [&](Timer&) { ++fired; });
    // The timer is not due until 110, yet fire() calls back at once. The advance then passes 110
    // to show that the scheduled call is gone.
    early->fire();
    EXPECT_EQ(fired, 1);
    advance(20);
    EXPECT_EQ(fired, 1); // a fired one-shot timer is done
}

TEST_F(RunLoopTiming, ATimerOrLinkMayUseItsCapturesAfterInvalidatingItself)
{
    // Invalidating drops the callback; the one running must live on until it returns.
    std::vector<std::string> said;
    // The captured string lives inside the callback, so if invalidate() destroyed the callback at
    // once, the push_back after it would read a dead string.
    auto t = Timer::scheduled(0.1, true, [&said, word = std::string("timer words outlive invalidate")](Timer& self) {
        self.invalidate();
        said.push_back(word);
    });
    auto link = DisplayLink::create([&said, word = std::string("link words outlive invalidate")](DisplayLink& self) {
        self.invalidate();
        said.push_back(word);
    });
    link->addToRunLoop();
    advance(1);
    // The link comes first although the timer was made first: its frame is due after 1/60 s, the
    // tick after 0.1 s.
    EXPECT_EQ(said, (std::vector<std::string> { "link words outlive invalidate", "timer words outlive invalidate" }));
}

// The ticks due at 101, 102 and 103 become one call at 103.5. The next comes at 104, not 104.5,
// because a late call does not shift the grid.
TEST_F(RunLoopTiming, RepeatingTimerThatFellBehindKeepsItsGrid)
{
    std::vector<double> ticks;
    auto t = Timer::scheduled(1, true, [&](Timer&) { ticks.push_back(now()); });
    // Jump time past three ticks without the loop turning.
    clock->advance(3.5);
    RunLoop::main().runDue();
    EXPECT_EQ(ticks, (std::vector<double> { 103.5 }));
    advance(0.5);
    EXPECT_EQ(ticks.back(), 104);
    t->invalidate();
}

TEST_F(RunLoopTiming, DisplayLinkStepsOnTheFrameGrid)
{
    std::vector<double> frames;
    auto link = DisplayLink::create([&](DisplayLink& l) { frames.push_back(l.timestamp()); });
    link->addToRunLoop();
    advance(0.1);
    // These are k = 1 to 6: the frame at the starting moment is not delivered, the one at the end
    // of the advance is.
    ASSERT_EQ(frames.size(), 6u); // 100.0 lies on the grid; frames at 100 + k/60
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - frames[i - 1], 1.0 / 60, 1e-9);
    link->setPaused(true);
    advance(0.5);
    EXPECT_EQ(frames.size(), 6u);
    link->setPaused(false);
    // Every second frame means 30 calls a second, so 15 in half a second, and duration() gives the
    // time between calls, not the grid's 1/60 s.
    link->setFrameInterval(2);
    frames.clear();
    advance(0.5);
    EXPECT_EQ(frames.size(), 15u);
    EXPECT_NEAR(link->duration(), 1.0 / 30, 1e-12);
    link->invalidate();
    advance(1);
    EXPECT_EQ(frames.size(), 15u);
}

// A frame or tick that comes late (a slow render held the loop up) is
// delivered once and says how many it stands for; on time it stands for one.
TEST_F(RunLoopTiming, ALateFrameOrTickSaysHowManyItStandsFor)
{
    std::vector<int> frames;
    std::vector<double> stamps;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        frames.push_back(l.framesElapsed());
        stamps.push_back(l.timestamp());
    });
    link->addToRunLoop();
    advance(2.0 / 60);
    EXPECT_EQ(frames, (std::vector<int> { 1, 1 }));
    // The loop turns 70 ms later: four more frames have passed.
    clock->advance(0.07);
    // The clock now reads 100 + 0.0333 + 0.07 = 100.1033. Frames 3 to 6 of the grid are past and
    // frame 7, at 100.1167, is not, so one call counts 4 and carries the stamp of frame 6.
    RunLoop::main().runDue();
    EXPECT_EQ(frames, (std::vector<int> { 1, 1, 4 }));
    EXPECT_NEAR(stamps.back(), 100 + 6.0 / 60, 1e-9) << "the latest frame of the grid";
    advance(1.0 / 60);
    EXPECT_EQ(frames.back(), 1);
    // A pause does not count as frames passed.
    link->setPaused(true);
    // Thirty frame times go by while paused; if they counted, the next call would report far more
    // than 1.
    advance(0.5);
    link->setPaused(false);
    advance(1.0 / 60);
    EXPECT_EQ(frames.back(), 1);
    link->invalidate();

    std::vector<int> ticks;
    auto timer = Timer::scheduled(0.01, true, [&](Timer& t) { ticks.push_back(t.ticksElapsed()); });
    advance(0.025);
    // 30 ms late: the tick due at 30 ms and those at 40 and 50 ms.
    clock->advance(0.03);
    RunLoop::main().runDue();
    // The timer is 55 ms old here, so this advance to 65 ms takes in just the tick at 60 ms.
    advance(0.01);
    EXPECT_EQ(ticks, (std::vector<int> { 1, 1, 3, 1 }));
    timer->fire();
    EXPECT_EQ(ticks.back(), 1);
    timer->invalidate();
}

TEST_F(RunLoopTiming, MainQueueAndDelayedWork)
{
    std::vector<int> order;
    auto& main = DispatchQueue::main();
    main.asyncAfter(0.3, [&] { order.push_back(3); });
    main.async([&] { order.push_back(1); });
    main.async([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()); // never inline
    advance(0.1);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    advance(0.2);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
    // sync on the main queue from the main thread runs at once.
    main.sync([&] { order.push_back(4); });
    EXPECT_EQ(order.back(), 4);
}

TEST_F(RunLoopTiming, SerialQueueRunsInOrderAndPostsBackToMain)
{
    auto queue = DispatchQueue::createSerial("rodozidiQueue");
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<int> inside { 0 }, overlap { 0 };
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            // fetch_add returns the count before adding, so anything but 0 means another task was
            // inside at the same time.
            if (inside.fetch_add(1) != 0)
                ++overlap;
            {
                std::lock_guard lock(mutex);
                ran.push_back(i);
            }
            inside.fetch_sub(1);
        });
    }
    std::vector<int> uiUpdates;
    queue->async([&] {
        EXPECT_TRUE(queue->isCurrent());
        DispatchQueue::main().async([&] { uiUpdates.push_back(static_cast<int>(ran.size())); });
    });
    // Once the queue is idle no task touches ran any more, so it can be read below without the
    // mutex.
    queue->waitUntilIdle();
    EXPECT_EQ(overlap.load(), 0);
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(uiUpdates.empty()); // UI work waits for the main loop
    RunLoop::main().drainPosted();
    EXPECT_EQ(uiUpdates, (std::vector<int> { 200 }));
}

TEST_F(RunLoopTiming, SerialQueueDelayFollowsTheVirtualClockAndSyncWaits)
{
    auto queue = DispatchQueue::createSerial("delayed");
    std::atomic<int> value { 0 };
    queue->asyncAfter(3.0, [&] { value = 7; });
    advance(2.9);
    // A task handed over too early would have finished by the time this returns, so the 0 below
    // does not merely reflect a slow thread.
    queue->waitUntilIdle();
    EXPECT_EQ(value.load(), 0);
    advance(0.1);
    // The advance reaches 103 and hands the task to the queue's thread; without this wait the
    // check could come before it has run.
    queue->waitUntilIdle();
    EXPECT_EQ(value.load(), 7);
    int seen = 0;
    queue->sync([&] {
        seen = value;
        // sync onto the own queue would deadlock; it runs inline instead.
        queue->sync([&] { seen += 1; });
    });
    EXPECT_EQ(seen, 8);
}

TEST_F(RunLoopTiming, DelayedWorkForADroppedSerialQueueIsDropped)
{
    auto queue = DispatchQueue::createSerial("short-lived");
    bool ran = false;
    queue->asyncAfter(1.0, [&] { ran = true; });
    // This lets go of the test's only reference while the work is still pending; the advance then
    // passes its due time of 101.
    queue.reset();
    advance(2);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTiming, GlobalQueueRunsEverything)
{
    auto& global = DispatchQueue::global();
    std::atomic<int> count { 0 };
    for (int i = 0; i < 100; ++i)
        global.async([&] { ++count; });
    global.waitUntilIdle();
    EXPECT_EQ(count.load(), 100);
    EXPECT_EQ(&DispatchQueue::global(DispatchQueue::Priority::Default), &global);
}

TEST_F(RunLoopTiming, TheQtEventLoopDrivesTheRunLoop)
{
    // Must stay alive while Qt's loop spins below, since the test itself calls neither runDue()
    // nor drainPosted().
    RunLoopDriver driver;
    std::atomic<bool> ran { false };
    std::thread::id ranOn;
    std::thread worker([&] {
        DispatchQueue::main().async([&] {
            // Written before the atomic flag, so whoever sees ran set also sees this id, which is
            // not atomic itself.
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    worker.join();
    // Spin Qt's loop (not ours) until the work came through; bounded.
    QElapsedTimer guard;
    guard.start();
    while (!ran && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTiming, ASerialQueueMayBeDroppedByItsOwnTask)
{
    auto queue = DispatchQueue::createSerial("self-dropping");
    std::shared_ptr<DispatchQueue> holder = queue;
    std::atomic<bool> done { false };
    std::weak_ptr<DispatchQueue> weak = queue;
    // Captured by reference so that the task empties the test's own pointer; a copy inside the
    // task would be one more reference to the queue.
    queue->async([&holder, &done] {
        holder.reset(); // the last reference goes away on the queue's own thread
        done = true;
    });
    queue.reset();
    // The task writes to holder and done, both locals of this test, so the test must not return
    // before it has finished with them.
    while (!done)
        std::this_thread::yield();
    // The queue is gone; its worker finishes on its own without touching it.
    for (int i = 0; i < 1000 && !weak.expired(); ++i)
        std::this_thread::yield();
    EXPECT_TRUE(weak.expired());
}

// A scripted session's clock: held it stands still while real time passes,
// moves only forward when told, and runs on from there once released.
TEST(ScriptClockTest, HeldItStandsStillAndMovesOnlyWhenToldAndOnlyForward)
{
    ScriptClock clock(1);
    EXPECT_FALSE(clock.held());
    clock.hold();
    EXPECT_TRUE(clock.held());
    const double at = clock.now();
    const double wall = clock.wallTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(clock.now(), at);
    clock.advanceTo(at + 5);
    EXPECT_EQ(clock.now(), at + 5);
    EXPECT_NEAR(clock.wallTime(), wall + 5, 1e-6) << "the calendar moves with it";
    clock.advanceTo(at + 1);
    EXPECT_EQ(clock.now(), at + 5) << "never back";
    clock.release();
    EXPECT_FALSE(clock.held());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // About 30 ms after release the clock should read near at + 5.03. Falling back to real time
    // would give about at + 0.06 and fail here; the upper bound leaves room for a slow machine.
    EXPECT_GT(clock.now(), at + 5);
    EXPECT_LT(clock.now(), at + 6);
    clock.advanceTo(at + 100);
    EXPECT_LT(clock.now(), at + 6) << "running, it follows the real clock only";
    EXPECT_FALSE(RealClock().held());
}
