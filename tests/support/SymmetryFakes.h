// Recording fakes of the symmetry engine's neighbours. One recorder plays all
// of them and writes every call into one log, so tests can check the order.
#pragma once

#include "symmetry/SymmetryEngine.h"
#include "symmetry/SymmetryPorts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rodozidi::test {

class SymmetryColorMenuFake : public SymmetryDisplay {
public:
    explicit SymmetryColorMenuFake(std::vector<std::string>& log) : m_log(log) {}
    void setNeedsDisplay() override { m_log.push_back("colorController.setNeedsDisplay"); }

private:
    std::vector<std::string>& m_log;
};

class SymmetryRecorder : public SymmetryPenState,
                         public SymmetryPaintView,
                         public SymmetryDocumentStore,
                         public SymmetryMaster {
public:
    std::vector<std::string> calls;

    // Answers the fakes give.
    Size frame { 1024, 768 };
    bool blocked { false };
    int touches { 0 };
    bool egg { false };
    bool hasColorMenu { true };

    // Last values passed.
    int symColors { -1 };

    SymmetryColorMenuFake colorMenu { calls };

    // The engine's neighbours, all played by this recorder.
    SymmetryNeighbours neighbours() { return { this, this, this, this }; }
    // Makes the freshly made engine again with this recorder as its
    // neighbours: the engine takes them at construction only.
    void attach(SymmetryEngine& engine) { engine = SymmetryEngine(engine.kind(), neighbours()); }

    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    // SymmetryPenState
    void setNeedsDisplay() override { calls.push_back("ctrs.setNeedsDisplay"); }
    void setNumberSymColors(int n) override
    {
        symColors = n;
        calls.push_back("setNumberSymColors " + std::to_string(n));
    }
    SymmetryDisplay* colorController() override { return hasColorMenu ? &colorMenu : nullptr; }

    // SymmetryPaintView
    Size frameSize() const override { return frame; }
    bool fullBlock() const override { return blocked; }
    int activeTouchCount() const override { return touches; }
    void conditionalClear() override { calls.push_back("conditionalClear"); }
    void initGeometry() override { calls.push_back("initGeometry"); }
    void setHypMode(int variant, int group) override
    {
        calls.push_back("setHypMode " + std::to_string(variant) + " " + std::to_string(group));
    }

    // SymmetryDocumentStore
    void writeGroup() override { calls.push_back("writeGroup"); }
    void redrawIfNotDesignMode() override { calls.push_back("redrawIfNotDesignMode"); }
    void annotationsIfDesignMode() override { calls.push_back("annotationsIfDesignMode"); }

    // SymmetryMaster
    bool reallyEgg() const override { return egg; }
    void updateInfoForLocalSym() override { calls.push_back("updateInfoForLocalSym"); }
};

} // namespace rodozidi::test
