// Layer animations: an animation of one key path of a view's layer, added to
// the view under a key (View::addAnimation). While it runs it overrides what
// the view shows for that key path; the model value is left alone. Key paths:
// "transform" (a Transform3D), its parts "transform.rotation" (= ".z"),
// "transform.scale", ".scale.x", ".scale.y", ".scale.z", ".translation.x",
// ".translation.y", ".translation.z" (numbers, set into the shown transform
// with its other parts kept), "position" (the centre) and "opacity".
#pragma once

#include "platform/Animation.h"
#include "platform/core/Geometry.h"
#include "platform/core/Transform3D.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace rodozidi {

using LayerValue = std::variant<double, Point, Transform3D>;

// What is shown outside the active time: before it (Backwards) and after it
// (Forwards; only while the animation stays on the layer).
enum class FillMode { Removed, Forwards, Backwards, Both };

class LayerAnimation;

class LayerAnimationDelegate {
public:
    virtual ~LayerAnimationDelegate() = default;
    virtual void animationDidStart(const LayerAnimation&) {}
    // finished is false when the animation was removed or replaced early.
    virtual void animationDidStop(const LayerAnimation&, bool /*finished*/) {}
};

class LayerAnimation {
public:
    explicit LayerAnimation(std::string keyPath) : m_keyPath(std::move(keyPath)) {}
    virtual ~LayerAnimation() = default;
    virtual std::unique_ptr<LayerAnimation> clone() const = 0;

    const std::string& keyPath() const { return m_keyPath; }

    double duration { 0.25 };
    // Clock time to start at; 0 starts when the animation is added.
    double beginTime { 0 };
    AnimationCurve timingFunction { AnimationCurve::Linear };
    bool removedOnCompletion { true };
    FillMode fillMode { FillMode::Removed };

    // Held weakly; told on the main run loop.
    void setDelegate(std::weak_ptr<LayerAnimationDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<LayerAnimationDelegate> delegate() const { return m_delegate.lock(); }

    // The value at `progress` (0..1, after the timing function). `current` is
    // the layer's own value at the key path, for ends left open.
    virtual std::optional<LayerValue> valueAt(double progress, const LayerValue& current) const = 0;

    // Whether key paths name something we can animate, and what kind of value they take.
    static bool isKnownKeyPath(const std::string& keyPath);

protected:
    // from + (to - from) f for two values of one kind; the other kind wins at f >= 0.5.
    static LayerValue blend(const LayerValue& from, const LayerValue& to, double f);

private:
    std::string m_keyPath;
    std::weak_ptr<LayerAnimationDelegate> m_delegate;
};

} // namespace rodozidi
