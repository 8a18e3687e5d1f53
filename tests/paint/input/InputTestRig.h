// A stroke input on the recording engine fake, reached through a paint touch
// view and scripted touch sequences, on a virtual clock.
#pragma once

#include "paint/input/PaintTouchView.h"
#include "paint/input/StrokeInput.h"
#include "platform/core/Clock.h"
#include "platform/UserDefaults.h"
#include "support/InputFakes.h"
#include "support/InputTouchScript.h"

#include <memory>

namespace rodozidi::test {

class InputRig {
public:
    explicit InputRig(Rect frame = { 0, 0, 1024, 768 })
        : view(View::make<PaintTouchView>(frame))
        , script(*view)
    {
        Clock::install(clock);
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        input.setMaster(&master);
        input.setDocument(&document);
        input.setGeometry(&geometry);
        view->setInput(&input);
        master.ctrs.setColorR(1, 0, 0);
        master.ctrs.changeSat(1);
        master.ctrs.changeDark(1);
    }
    ~InputRig() { Clock::install(nullptr); }

    void run(const std::vector<InputStep>& steps) { script.run(steps); }
    // The view position of a document position under the identity view transform.
    static Point doc(Point view) { return { view.x, 768 - view.y }; }

    std::shared_ptr<VirtualClock> clock { std::make_shared<VirtualClock>(1000) };
    InputFakeEngine engine;
    InputFakeMaster master;
    InputFakeDocument document;
    InputFakeGeometry geometry;
    StrokeInput input { engine };
    std::shared_ptr<PaintTouchView> view;
    InputTouchScript script;
};

// Sample i of a record as the stored numbers.
inline Point samplePoint(const StrokeRecord& r, size_t i) { return { r.samples[i].x, r.samples[i].y }; }

} // namespace rodozidi::test
