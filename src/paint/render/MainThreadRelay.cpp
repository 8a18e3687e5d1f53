/*
 * Carries calls meant for the pen state and the master over to the main thread. Each forwarding
 * method wraps its call in a closure that takes the relay as argument, and post runs it at once on
 * the main thread or queues it there. The targets are tested for null inside the closure, when it
 * runs.
 */
#include "paint/render/MainThreadRelay.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/RunLoop.h"

namespace rodozidi {

bool isMainThread() { return RunLoop::main().isLoopThread(); }

void onMainThread(std::function<void()> work)
{
    // Calling an empty std::function would throw, so it is dropped here.
    if (!work)
        return;
    if (isMainThread())
        work();
    else
        DispatchQueue::main().async(std::move(work));
}

SymmetryMainThreadRelay::SymmetryMainThreadRelay(SymmetryPenState* penState, SymmetryMaster* master)
    : m_penState(penState)
    , m_master(master)
    , m_alive(std::make_shared<SymmetryMainThreadRelay*>(this))
{
}

SymmetryMainThreadRelay::~SymmetryMainThreadRelay() = default;

void SymmetryMainThreadRelay::post(std::function<void(SymmetryMainThreadRelay&)> work)
{
    if (isMainThread()) {
        work(*this);
        return;
    }
    // The queue gets a weak reference instead of this: destroying the relay releases m_alive, lock
    // then answers null and the work is dropped.
    std::weak_ptr<SymmetryMainThreadRelay*> alive = m_alive;
    DispatchQueue::main().async([alive, work = std::move(work)] {
        if (auto relay = alive.lock())
            work(**relay);
    });
}

void SymmetryMainThreadRelay::setNeedsDisplay()
{
    post([](SymmetryMainThreadRelay& r) {
        if (r.m_penState)
            r.m_penState->setNeedsDisplay();
    });
}

void SymmetryMainThreadRelay::setNumberSymColors(int n)
{
    post([n](SymmetryMainThreadRelay& r) {
        if (r.m_penState)
            r.m_penState->setNumberSymColors(n);
    });
}

void SymmetryMainThreadRelay::Menu::setNeedsDisplay()
{
    m_relay.post([](SymmetryMainThreadRelay& r) {
        if (!r.m_penState)
            return;
        // The menu is looked up when the work runs, not when it was posted.
        if (SymmetryDisplay* menu = r.m_penState->colorController())
            menu->setNeedsDisplay();
    });
}

void SymmetryMainThreadRelay::updateInfoForLocalSym()
{
    post([](SymmetryMainThreadRelay& r) {
        if (r.m_master)
            r.m_master->updateInfoForLocalSym();
    });
}

} // namespace rodozidi
