// The main thread owns the screen: what a replay on the engine's queue asks
// of the pen panel and the main view controller (colour classes, the colour
// menu, the local-symmetry info) is handed to the main queue here, in the
// order it was asked; on the main thread it happens at once.
#pragma once

#include "symmetry/SymmetryPorts.h"

#include <functional>
#include <memory>

namespace rodozidi {

// Runs work on the main thread: at once when called there, else posted.
void onMainThread(std::function<void()> work);
bool isMainThread();

// Stands between the symmetry engine and its pen-state and master
// neighbours (which it forwards to, both may be null).
class SymmetryMainThreadRelay final : public SymmetryPenState, public SymmetryMaster {
public:
    SymmetryMainThreadRelay(SymmetryPenState* penState, SymmetryMaster* master);
    ~SymmetryMainThreadRelay() override;

    // --- SymmetryPenState
    void setNeedsDisplay() override;
    void setNumberSymColors(int n) override;
    SymmetryDisplay* colorController() override { return &m_menu; }
    // --- SymmetryMaster
    bool reallyEgg() const override { return m_master && m_master->reallyEgg(); }
    void updateInfoForLocalSym() override;

private:
    class Menu final : public SymmetryDisplay {
    public:
        explicit Menu(SymmetryMainThreadRelay& relay) : m_relay(relay) {}
        void setNeedsDisplay() override;

    private:
        SymmetryMainThreadRelay& m_relay;
    };
    // Posted work finds the relay gone when it outlived it.
    void post(std::function<void(SymmetryMainThreadRelay&)> work);

    SymmetryPenState* m_penState;
    SymmetryMaster* m_master;
    Menu m_menu { *this };
    std::shared_ptr<SymmetryMainThreadRelay*> m_alive;
};

} // namespace rodozidi
