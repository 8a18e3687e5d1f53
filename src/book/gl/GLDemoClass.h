// What sets the six OpenGL ES demo views of the book apart on their common
// skeleton: one row per class, read by GLDemoView instead of tests spread
// through it.
#pragma once

#include <optional>

namespace rodozidi {

struct GLDemoClass {
    const char* className;
    const char* shaderName;
    const char* shaderFile;
    bool depthBuffer;
    bool displayLinkAtSetup;
    bool touchSpin;
    // Damping at set-up, and the value a touch-down restores (none: unchanged).
    float dampAtSetup;
    std::optional<float> dampAtTouch;
    // The picture at set-up; also the still picture when GL cannot start.
    const char* picture;
    // Depth test and face culling (the solids); the flat views turn them off.
    bool solid;

    static const GLDemoClass& platonicView();
    static const GLDemoClass& sym3D();
    static const GLDemoClass& axesDemo();
    static const GLDemoClass& reflectionView2();
    static const GLDemoClass& symInQila2();
    static const GLDemoClass& colQila2();
};

} // namespace rodozidi
