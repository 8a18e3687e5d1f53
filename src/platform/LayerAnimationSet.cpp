/*
 * Keeps a view's layer animations in the order they were added and gives each two timed tasks on
 * the main run loop, for its begin and its end. The tasks carry only an id and a weak view, so
 * they find their entry again or do nothing. The apply functions pass the shown value through the
 * entries in order, so a later animation of a key path works on what an earlier one gave. Each
 * noteAnimationRunning(true) in add is paired with one false, from stopped or drop.
 */
#include "platform/LayerAnimationSet.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/View.h"

#include <algorithm>
#include <string_view>

namespace rodozidi {

namespace {
constexpr std::string_view kTransformPart = "transform.";

bool fillsBackwards(FillMode m) { return m == FillMode::Backwards || m == FillMode::Both; }
bool fillsForwards(FillMode m) { return m == FillMode::Forwards || m == FillMode::Both; }
} // namespace

// Animations still running tell their delegates they did not finish. The posted call holds the
// delegate and the animation itself, so it does not need this set any more.
LayerAnimationSet::~LayerAnimationSet() { removeAll(); }

// Null when the view is gone or has no set. The caller must hold `keep` for as long as it uses the
// result: a delegate called meanwhile may release the last other reference to the view, and the
// set with it.
LayerAnimationSet* LayerAnimationSet::of(const std::weak_ptr<View>& weak, std::shared_ptr<View>& keep)
{
    keep = weak.lock();
    return keep ? keep->m_layerAnimations.get() : nullptr;
}

void LayerAnimationSet::add(View& view, const LayerAnimation& animation, const std::string& key)
{
    if (!LayerAnimation::isKnownKeyPath(animation.keyPath())) {
        logWarning("Layer animation of %s: not a key path we animate; ignored\n", animation.keyPath().c_str());
        return;
    }
    // One entry per key. This comes after the path check, so an ignored animation leaves the one
    // already under the key in place.
    remove(key);
    Entry entry;
    entry.id = m_nextId++;
    entry.key = key;
    entry.animation = std::shared_ptr<LayerAnimation>(animation.clone());
    const double now = Clock::current().now();
    // With beginTime 0, now = 12.0 and a duration of 0.25, the tasks are due at 12.0 and 12.25. A
    // begin time already past is kept, so the animation shows from part-way through.
    entry.begin = animation.beginTime > 0 ? animation.beginTime : now;
    const double end = entry.begin + std::max(0.0, animation.duration);
    const std::weak_ptr<View> weak = view.weak_from_this();
    const std::uint64_t id = entry.id;
    entry.startTask = RunLoop::main().schedule(entry.begin, [weak, id] {
        std::shared_ptr<View> keep;
        if (auto* set = of(weak, keep))
            set->started(id);
    });
    entry.stopTask = RunLoop::main().schedule(end, [weak, id] {
        std::shared_ptr<View> keep;
        if (auto* set = of(weak, keep))
            set->stopped(id);
    });
    // Counted from the moment of adding, so an animation waiting for a later begin time counts
    // too.
    noteAnimationRunning(true);
    m_entries.push_back(std::move(entry));
    View::markChanged();
}

void LayerAnimationSet::started(std::uint64_t id)
{
    // Searched by id, because positions in the vector shift when other entries are erased.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    // Zero means no task is pending, so drop has nothing to cancel.
    it->startTask = 0;
    it->started = true;
    // A second owner: the delegate may remove this animation during the call, which erases the
    // entry.
    const auto animation = it->animation;
    if (auto delegate = animation->delegate())
        delegate->animationDidStart(*animation);
}

void LayerAnimationSet::stopped(std::uint64_t id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    it->stopTask = 0;
    // Once this is set, a later drop of the entry neither tells the delegate again nor lowers the
    // count a second time.
    it->stopped = true;
    noteAnimationRunning(false);
    View::markChanged();
    const auto animation = it->animation;
    // Before the delegate, which may add the next animation under this key.
    if (animation->removedOnCompletion)
        m_entries.erase(it);
    if (auto delegate = animation->delegate())
        delegate->animationDidStop(*animation, true);
}

// Erases the entry, so `it` and other iterators into the list must not be used afterwards.
void LayerAnimationSet::drop(std::vector<Entry>::iterator it)
{
    if (it->startTask)
        RunLoop::main().cancel(it->startTask);
    if (it->stopTask)
        RunLoop::main().cancel(it->stopTask);
    if (!it->stopped) {
        // Told later, as the platform does, not inside the removing call;
        // counted until then, as the delegate may start the next animation.
        if (auto delegate = it->animation->delegate())
            RunLoop::main().post([delegate, animation = it->animation] {
                delegate->animationDidStop(*animation, false);
                noteAnimationRunning(false);
            });
        else
            noteAnimationRunning(false);
    }
    m_entries.erase(it);
    View::markChanged();
}

void LayerAnimationSet::remove(const std::string& key)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it != m_entries.end())
        drop(it);
}

void LayerAnimationSet::removeAll()
{
    // Takes the first entry afresh each round, since drop invalidates iterators.
    while (!m_entries.empty())
        drop(m_entries.begin());
}

const LayerAnimation* LayerAnimationSet::find(const std::string& key) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    return it == m_entries.end() ? nullptr : it->animation.get();
}

std::vector<std::string> LayerAnimationSet::keys() const
{
    std::vector<std::string> keys;
    for (const auto& e : m_entries)
        keys.push_back(e.key);
    return keys;
}

bool LayerAnimationSet::isRunning(double) const
{
    // Goes by the flag that stopped sets, so an entry still waiting for its begin time counts as
    // well.
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.stopped; });
}

std::optional<LayerValue> LayerAnimationSet::valueOf(const Entry& entry, const LayerValue& current, double now) const
{
    const LayerAnimation& a = *entry.animation;
    // Seconds since the begin: with begin 10, duration 0.25 and now 10.1, local is 0.1 and the
    // progress before the timing curve is 0.4.
    const double local = now - entry.begin;
    if (local < 0)
        return fillsBackwards(a.fillMode) ? a.valueAt(animationCurveValue(a.timingFunction, 0), current) : std::nullopt;
    // The end value is taken at exactly 1, without the curve. Testing the duration here also keeps
    // a duration of 0 away from the division below.
    if (entry.stopped || local >= a.duration)
        return fillsForwards(a.fillMode) ? a.valueAt(1, current) : std::nullopt;
    return a.valueAt(animationCurveValue(a.timingFunction, local / a.duration), current);
}

Transform3D LayerAnimationSet::applyTransform(Transform3D shown, double now) const
{
    for (const auto& entry : m_entries) {
        const std::string& path = entry.animation->keyPath();
        if (path == "transform") {
            if (auto v = valueOf(entry, shown, now); v && std::holds_alternative<Transform3D>(*v))
                shown = std::get<Transform3D>(*v);
        } else if (path.starts_with(kTransformPart)) {
            // "transform.scale.x" leaves "scale.x". The view points into the entry's own key path,
            // so it stays valid through this round.
            const std::string_view part = std::string_view(path).substr(kTransformPart.size());
            // Read from the transform as changed so far, so a rotation and a scale animation
            // running together both show.
            const double current = transformComponent(shown, part).value_or(0);
            if (auto v = valueOf(entry, current, now); v && std::holds_alternative<double>(*v))
                shown = withTransformComponent(shown, part, std::get<double>(*v));
        }
    }
    return shown;
}

double LayerAnimationSet::applyOpacity(double shown, double now) const
{
    // Of several opacity animations, the last one that shows a value decides the result; one that
    // shows nothing leaves the value as it was.
    for (const auto& entry : m_entries)
        if (entry.animation->keyPath() == "opacity")
            if (auto v = valueOf(entry, shown, now); v && std::holds_alternative<double>(*v))
                shown = std::get<double>(*v);
    return shown;
}

Point LayerAnimationSet::applyPosition(Point shown, double now) const
{
    for (const auto& entry : m_entries)
        if (entry.animation->keyPath() == "position")
            if (auto v = valueOf(entry, shown, now); v && std::holds_alternative<Point>(*v))
                shown = std::get<Point>(*v);
    return shown;
}

} // namespace rodozidi
