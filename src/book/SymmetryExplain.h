// The touch demos of the elementary symmetries: a pale fixed copy of a
// pattern and an opaque copy that a touch carries through the symmetry
// until it lies on the pale one again. The base class is the translation;
// the glide, the reflection and the rotation change the pattern and the move.
#pragma once

#include "platform/Image.h"
#include "platform/LayerAnimation.h"
#include "platform/View.h"

#include <memory>

namespace rodozidi {

class ImageView;

// How a demo draws its pattern and where its opaque copy starts.
struct ExplainPattern {
    Size size;
    Color colour;
    Rect fill;
    double startOffset;
};

class SymmetryExplain : public View, public LayerAnimationDelegate {
public:
    explicit SymmetryExplain(const Rect& frame);

    // Draws the pattern from the picture into both copies.
    void setIm(const Image& picture);
    // The pattern alone, as both copies show it (pixels of the demo's size).
    Image patternFrom(const Image& picture) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    void animationDidStart(const LayerAnimation& animation) override;
    void animationDidStop(const LayerAnimation& animation, bool finished) override;

    bool block { false };
    std::shared_ptr<ImageView> backImg;
    std::shared_ptr<ImageView> moveImg;

protected:
    SymmetryExplain(const Rect& frame, Size drawing);
    virtual ExplainPattern pattern() const;
    virtual void drawCopies(QPainter& painter, const Image& picture) const;
    virtual void play();
    // A flip or turn of the opaque copy under "transform", kept at its end.
    void addTurn(const char* keyPath, double to, double duration);
    std::weak_ptr<LayerAnimationDelegate> weakDelegate();
};

class ExplainGlide : public SymmetryExplain {
public:
    explicit ExplainGlide(const Rect& frame);
    double shift { 130 };

protected:
    ExplainGlide(const Rect& frame, Size drawing);
    ExplainPattern pattern() const override;
    void drawCopies(QPainter& painter, const Image& picture) const override;
    void play() override;
};

class ExplainReflection : public ExplainGlide {
public:
    explicit ExplainReflection(const Rect& frame);

protected:
    ExplainPattern pattern() const override;
    void drawCopies(QPainter& painter, const Image& picture) const override;
    void play() override;
};

class ExplainRotation : public ExplainGlide {
public:
    explicit ExplainRotation(const Rect& frame);

protected:
    ExplainPattern pattern() const override;
    void drawCopies(QPainter& painter, const Image& picture) const override;
    void play() override;
};

} // namespace rodozidi
