/*
 * Holds six constant rows at namespace scope and hands each one out by reference through its own
 * static accessor. GLDemoView stores that reference rather than a copy, which works because the
 * rows live until the program ends. The values are filled in by position, so a field added or
 * moved in the struct shifts the ones after it here.
 */
#include "book/gl/GLDemoClass.h"

namespace rodozidi {

namespace {

// class, shader, description, depth, link at set-up, spin, damp, damp at touch, picture, solid
const GLDemoClass kPlatonicView { "PlatonicView", "PlatShader", "PlatShader.plist", false, true, true, 0.98f,
                                  std::nullopt, "PlatTextureCube3.jpg", true };
const GLDemoClass kSym3D { "Sym3D", "PlatShader", "PlatShader.plist", true, true, true, 0.95f, 0.95f,
                           "PlatTexture.jpg", true };
const GLDemoClass kAxesDemo { "AxesDemo", "PlatShader", "PlatShader.plist", true, true, true, 0.95f, 0.95f,
                              "PlatTexture.jpg", true };
// The flat views ask for a depth buffer yet run with the depth test off, because `solid` is false.
// Their damping of 0 is copied into the spin, but no touch uses it.
const GLDemoClass kReflectionView2 { "ReflectionView2", "KaleidoShader", "KaleidoShader.plist", true, false, false,
                                     0.0f, std::nullopt, "Kbild1S.jpg", false };
const GLDemoClass kSymInQila2 { "SymInQila2", "TileShader", "TileShader.plist", true, false, false, 0.0f,
                                std::nullopt, "P4GKachel.png", false };
const GLDemoClass kColQila2 { "ColQila2", "TileShader", "TileShader.plist", true, false, false, 0.0f, std::nullopt,
                              "ColorQilaKachel5.jpg", false };

} // namespace

const GLDemoClass& GLDemoClass::platonicView() { return kPlatonicView; }
const GLDemoClass& GLDemoClass::sym3D() { return kSym3D; }
const GLDemoClass& GLDemoClass::axesDemo() { return kAxesDemo; }
const GLDemoClass& GLDemoClass::reflectionView2() { return kReflectionView2; }
const GLDemoClass& GLDemoClass::symInQila2() { return kSymInQila2; }
const GLDemoClass& GLDemoClass::colQila2() { return kColQila2; }

} // namespace rodozidi
