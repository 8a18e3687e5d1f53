// The layer animations of one view: when each starts and stops on the
// clock, what it shows meanwhile, and the delegate calls. Owned by the view.
#pragma once

#include "platform/core/RunLoop.h"
#include "platform/LayerAnimation.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class View;

class LayerAnimationSet {
public:
    LayerAnimationSet() = default;
    ~LayerAnimationSet();
    LayerAnimationSet(const LayerAnimationSet&) = delete;
    LayerAnimationSet& operator=(const LayerAnimationSet&) = delete;

    void add(View& view, const LayerAnimation& animation, const std::string& key);
    void remove(const std::string& key);
    void removeAll();
    const LayerAnimation* find(const std::string& key) const;
    std::vector<std::string> keys() const;
    // Some animation is inside its active time.
    bool isRunning(double now) const;

    // What is shown, given what would be shown without layer animations.
    Transform3D applyTransform(Transform3D shown, double now) const;
    double applyOpacity(double shown, double now) const;
    Point applyPosition(Point shown, double now) const;

private:
    struct Entry {
        std::uint64_t id;
        std::string key;
        std::shared_ptr<LayerAnimation> animation;
        double begin;
        bool started { false };
        bool stopped { false };
        RunLoop::TaskId startTask { 0 };
        RunLoop::TaskId stopTask { 0 };
    };
    // The value the entry shows at `now`, if it shows one.
    std::optional<LayerValue> valueOf(const Entry& entry, const LayerValue& current, double now) const;
    void started(std::uint64_t id);
    void stopped(std::uint64_t id);
    void drop(std::vector<Entry>::iterator it);
    // The set of a view that may have gone meanwhile; `keep` holds the view.
    static LayerAnimationSet* of(const std::weak_ptr<View>& weak, std::shared_ptr<View>& keep);

    std::vector<Entry> m_entries;
    std::uint64_t m_nextId { 1 };
};

} // namespace rodozidi
