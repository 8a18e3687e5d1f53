// What the pattern-book sampler asks of the screen that holds it.
#pragma once

namespace rodozidi {

class SamplerHost {
public:
    virtual ~SamplerHost() = default;
    // The Home button: close the art screen that holds the sampler.
    virtual void hideArt() = 0;
};

} // namespace rodozidi
