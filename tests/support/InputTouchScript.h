// Scripted touch sequences for the paint view: a table of steps (touch down,
// move, lift, cancel, a lost release) becomes touch objects and events as the
// platform delivers them, with the touches down, coalesced samples and time
// stamps, and goes to the view's four touch entry points.
#pragma once

#include "platform/core/Clock.h"
#include "platform/Event.h"
#include "platform/View.h"

#include <map>
#include <memory>
#include <vector>

namespace rodozidi::test {

// Turns a list of steps into touch objects and events and calls a view's touch methods directly,
// with no window in between. The helper functions build the steps, run() cuts the list into
// groups, and deliver() makes one event from each group. Touches live between steps in a map
// shared by id, so a Move or Up finds its touch there after a Down with the same id. The same
// Touch object is changed in place from landing to release, while coalesced samples are copies.
enum class InputOp { Down, Move, Up, Cancel, Lose };

struct InputStep {
    InputOp op;
    int id { 0 };
    Point at;
    // Moves: earlier samples of this move, oldest first.
    std::vector<Point> coalesced {};
    // Read for a Down alone; later steps leave the type the touch landed with.
    TouchType type { TouchType::Direct };
    double force { 1 };
    double altitude { 1.5707963267948966 };
    // Moves: steps with together = true join the previous move into one event.
    bool together { false };
    // Event time stamp minus the clock's time (negative: the event is late).
    double late { 0 };
};

inline InputStep down(int id, Point at, TouchType type = TouchType::Direct, double force = 1, double altitude = 1.5707963267948966)
{
    return { InputOp::Down, id, at, {}, type, force, altitude };
}
inline InputStep move(int id, Point at, std::vector<Point> coalesced = {}, double force = 1, double altitude = 1.5707963267948966)
{
    InputStep s { InputOp::Move, id, at, std::move(coalesced) };
    s.force = force;
    s.altitude = altitude;
    return s;
}
inline InputStep moveWith(int id, Point at)
{
    InputStep s { InputOp::Move, id, at, {} };
    s.together = true;
    return s;
}
// A negative x, as in the default place, means the finger lifts where it last was.
inline InputStep up(int id, Point at = { -1, -1 }) { return { InputOp::Up, id, at }; }
inline InputStep cancelAll() { return { InputOp::Cancel, 0, {} }; }
inline InputStep lose(int id) { return { InputOp::Lose, id, {} }; }

class InputTouchScript {
public:
    explicit InputTouchScript(View& view) : m_view(view) {}

    // Touches now on the screen. The map is ordered by id, so an event lists its touches by rising
    // id and not by the order in which they landed.
    std::map<int, std::shared_ptr<Touch>> down;

    void run(const std::vector<InputStep>& steps)
    {
        size_t i = 0;
        while (i < steps.size()) {
            // The steps move(1), moveWith(2), up(1) give i = 0 and j = 2, so both moves share one
            // event and the Up starts the next group. The first step of a group is taken whatever
            // its flag says.
            size_t j = i + 1;
            while (j < steps.size() && steps[j].together && steps[j].op == InputOp::Move)
                ++j;
            deliver(std::vector<InputStep>(steps.begin() + static_cast<long>(i), steps.begin() + static_cast<long>(j)));
            i = j;
        }
    }

private:
    void deliver(const std::vector<InputStep>& group)
    {
        const InputStep& s = group.front();
        // Read once for the group, so touches that move together share one time stamp, and the
        // first step's late counts for them. With the clock at 100 and late = -0.02 the event is
        // stamped 99.98.
        const double now = Clock::current().now() + s.late;
        Event event;
        event.timestamp = now;
        TouchSet changed;
        switch (s.op) {
        case InputOp::Down: {
            auto t = std::make_shared<Touch>();
            t->identifier = static_cast<std::uint64_t>(s.id);
            t->phase = TouchPhase::Began;
            t->type = s.type;
            t->force = s.force;
            t->maximumPossibleForce = 1;
            t->altitudeAngle = s.altitude;
            t->timestamp = now;
            // A new touch has no earlier place; equal locations make its first movement zero.
            t->windowLocation = t->previousWindowLocation = s.at;
            down[s.id] = t;
            changed.push_back(t);
            break;
        }
        case InputOp::Move:
            for (const InputStep& m : group) {
                auto it = down.find(m.id);
                // A move for an id that is not down is skipped, but the event still goes out, with
                // no changed touch if the group held no other.
                if (it == down.end())
                    continue;
                auto& t = it->second;
                t->phase = TouchPhase::Moved;
                // Must come before the new location is written, or the distance moved would be
                // lost.
                t->previousWindowLocation = t->windowLocation;
                TouchSet samples;
                for (Point p : m.coalesced) {
                    auto sample = std::make_shared<Touch>(*t);
                    sample->windowLocation = p;
                    sample->force = m.force;
                    samples.push_back(sample);
                }
                t->windowLocation = m.at;
                t->force = m.force;
                t->altitudeAngle = m.altitude;
                t->timestamp = now;
                // The list ends with a copy of the touch at its final place: coalesced points A
                // and B with a move to C give A, B, C. A move without earlier points registers no
                // samples.
                if (!samples.empty()) {
                    samples.push_back(std::make_shared<Touch>(*t));
                    event.setCoalesced(t.get(), samples);
                }
                changed.push_back(t);
            }
            break;
        case InputOp::Up: {
            auto it = down.find(s.id);
            if (it == down.end())
                return;
            auto& t = it->second;
            t->phase = TouchPhase::Ended;
            t->previousWindowLocation = t->windowLocation;
            if (s.at.x >= 0)
                t->windowLocation = s.at;
            changed.push_back(t);
            break;
        }
        case InputOp::Cancel:
            for (auto& [id, t] : down) {
                t->phase = TouchPhase::Cancelled;
                changed.push_back(t);
            }
            break;
        case InputOp::Lose:
            // The release never arrives; the platform forgets the touch.
            if (auto it = down.find(s.id); it != down.end()) {
                // Code that still holds the touch object sees it as ended, although the view gets
                // no call for it.
                it->second->phase = TouchPhase::Ended;
                down.erase(it);
            }
            return;
        }
        // Collected before the map is trimmed below, so a lifted or cancelled touch is still
        // listed in its own last event.
        TouchSet all;
        for (auto& [id, t] : down)
            all.push_back(t);
        event.setAllTouches(all);
        switch (s.op) {
        case InputOp::Down:
            m_view.touchesBegan(changed, event);
            break;
        case InputOp::Move:
            m_view.touchesMoved(changed, event);
            break;
        case InputOp::Up:
            m_view.touchesEnded(changed, event);
            // Removed after the view has been called, so the next event no longer lists this
            // touch.
            down.erase(s.id);
            break;
        case InputOp::Cancel:
            m_view.touchesCancelled(changed, event);
            down.clear();
            break;
        default:
            break;
        }
    }

    View& m_view;
};

} // namespace rodozidi::test
