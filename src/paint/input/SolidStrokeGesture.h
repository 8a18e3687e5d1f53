// A drawing touch on the solid or egg view becomes a stroke like one on the
// plane (StrokeGesture), but its positions are the pattern points under the
// finger on the ball, each the copy nearest the one before, and only
// samples on the ball paint. A stroke that begins beside the ball starts
// where it first reaches it.
#pragma once

#include "paint/input/StrokeGesture.h"

namespace rodozidi {

class SolidStrokeGesture final : public StrokeGesture {
public:
    using StrokeGesture::StrokeGesture;

protected:
    void placeStart(Point plain) override;
    void placeSample(Point plain) override;
    void settleEnd() override;
};

} // namespace rodozidi
