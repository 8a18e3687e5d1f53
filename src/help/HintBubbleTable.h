// The bubbles' looks and the flags each writes when shown: the didactic
// speech bubbles of the tablet, the phone's version-2 panel and the six
// promotion panels. Frames are in points of the layout canvas.
#pragma once

#include "help/HelpControl.h"
#include "platform/core/Geometry.h"

#include <array>
#include <string_view>

namespace rodozidi {

enum class HintBubble {
    Glow,
    Dynamic,
    Design,
    Preset,
    Geometry,
    GeometryLong,
    Vers2Tip,
    Pinch,
    Rotate,
    Vers2Phone,
    ZRQ,
    Zorbit,
    Instagram,
    ZRQPhone,
    InstagramPhone,
    ZorbitPhone,
};

std::string_view hintBubbleName(HintBubble bubble);

// Where the tails of the two bubble pictures end, in the picture's points
// (the picture's own size is 440 by 300; mirrored pictures turn about its middle).
inline constexpr Point kTailTipLeft { 12, 294 }, kTailTipRight { 428, 294 };

// One orientation of a speech bubble.
struct SpeechBubbleLook {
    const char* image;
    // Moves the bubble picture within the bubble; `mirrored` turns it upside down.
    Point imageShift;
    bool mirrored;
    Point iconShift;
    Point origin;
    Rect text;
};

struct SpeechBubbleRow {
    HintBubble bubble;
    // Written YES in this order when the bubble is built (null: none).
    std::array<const char*, 2> flags;
    SpeechBubbleLook landscape, portrait;
    const char* icon;
    double iconScale;
    // The icon is turned a quarter to the left before it is scaled.
    bool iconTurned;
    const char* textKey;
    int textSize;
    // A tap-catching overlay closes it; without one, touches pass to the drawing.
    bool overlay;
    // What the tail points at (none: the drawing).
    HelpControl pointsAt;
};

inline constexpr std::array<SpeechBubbleRow, 9> kSpeechBubbles { {
    { HintBubble::Glow, { "didGlow", nullptr },
      { "BubbleL.png", { 0, 0 }, false, { 50, -40 }, { 445, 360 }, { 30, 40, 290, 300 } },
      { "BubbleR.png", { -35, 0 }, false, { 50, -40 }, { 70, 670 }, { 30, 40, 290, 300 } },
      "GlowHint.png", 0.44, false, "GlowHint", 24, true, HelpControl::GlowButton },
    { HintBubble::Dynamic, { "showedSomething", "didShowDynamicHint" },
      { "BubbleL.png", { 0, 0 }, false, { 65, -20 }, { 405, -29 }, { 30, 40, 330, 300 } },
      { "BubbleR.png", { -35, 0 }, false, { 65, -20 }, { 300, 475 }, { 30, 40, 330, 300 } },
      "DynamicHint.png", 0.44, false, "DynamicHint", 24, true, HelpControl::DynamicButton },
    { HintBubble::Design, { "didDesign", nullptr },
      { "BubbleL.png", { 0, 0 }, false, { 50, -80 }, { 405, 415 }, { 30, 40, 500, 300 } },
      { "BubbleR.png", { -35, 0 }, false, { 50, -80 }, { 360, 670 }, { 30, 40, 500, 300 } },
      "Design.png", 0.38, false, "DesignHint", 20, true, HelpControl::GearButton },
    { HintBubble::Preset, { "didPreset", nullptr },
      { "BubbleL.png", { 0, 0 }, true, { -90, -140 }, { 485, -20 }, { 30, 60, 500, 300 } },
      { "BubbleL.png", { 0, 35 }, false, { -90, -140 }, { 360, 550 }, { 30, 60, 500, 300 } },
      "PresetHint.png", 0.25, true, "PresetHint", 20, true, HelpControl::PresetButton },
    { HintBubble::Geometry, { "didGeometry", nullptr },
      { "BubbleL.png", { 0, 0 }, false, { 38, -70 }, { 620, 10 }, { 30, 40, 500, 300 } },
      { "BubbleL.png", { -25, 0 }, false, { 18, -70 }, { 100, 680 }, { 5, 40, 500, 300 } },
      "GeometryHint.png", 0.3, false, "GeometryHint", 20, true, HelpControl::GeometryButton },
    { HintBubble::GeometryLong, { "didGeometryLong", nullptr },
      { "BubbleL.png", { 0, 0 }, false, { 92, -53 }, { 620, 10 }, { 30, 40, 500, 300 } },
      { "BubbleL.png", { -35, 0 }, false, { 67, -53 }, { 100, 680 }, { 5, 40, 500, 300 } },
      "LongPress", 0.48, false, "GeometryHintLong", 20, true, HelpControl::GeometryButton },
    { HintBubble::Vers2Tip, { "didShowVers2TipHint", nullptr },
      { "BubbleL.png", { 0, 0 }, false, { -130, -90 }, { 545, 360 }, { 40, 180, 290, 360 } },
      { "BubbleL.png", { -35, 0 }, false, { -130, -90 }, { 110, 670 }, { 40, 180, 290, 360 } },
      "Vers2Tip.png", 0.44, false, "Vers2TipHint", 24, true, HelpControl::TipButton },
    { HintBubble::Pinch, { "didPinch", nullptr },
      { "BubbleR.png", { 0, 0 }, false, { -125, -110 }, { 310, 10 }, { 70, 30, 400, 300 } },
      { "BubbleR.png", { 0, 0 }, false, { -125, -110 }, { 310, 10 }, { 70, 30, 400, 300 } },
      "PinchHint.png", 0.32, false, "PinchHint", 24, false, HelpControl::None },
    { HintBubble::Rotate, { nullptr, nullptr },
      { "BubbleR.png", { 0, 0 }, false, { 210, 55 }, { 310, 10 }, { 70, 40, 190, 300 } },
      { "BubbleR.png", { 0, 0 }, false, { 210, 55 }, { 310, 10 }, { 70, 40, 190, 300 } },
      "RotateHint.png", 1, false, "RotateHint", 24, false, HelpControl::None },
} };

// A black, white-framed panel with an icon, a text and one button: the
// phone's version-2 hint and the promotion hints.
enum class PanelLink { Vers2Tips, ZRQ, Zorbit, Insta };
enum class PanelGuard { None, Zrq, Zorbit };

struct PanelBubbleRow {
    HintBubble bubble;
    // Tablet panels need the tablet; phone panels test no device.
    bool tablet;
    PanelGuard guard;
    const char* icon;
    double iconScale;
    Point iconShift;
    Rect panel;
    const char* textKey;
    Rect text;
    int textSize;
    Rect button;
    PanelLink link;
    // "showedSomething", then the bubble's own key.
    const char* didShowKey;
};

inline constexpr const char* kShowedSomething = "showedSomething";
inline constexpr const char* kPanelButtonTitle = "ExhibitionS2";
inline constexpr double kPanelButtonScale = 0.8;

inline constexpr std::array<PanelBubbleRow, 7> kPanelBubbles { {
    { HintBubble::Vers2Phone, false, PanelGuard::None, "Vers2.png", 0.42, { -150, -90 }, { -20, 20, 300, 350 },
      "Vers2HintIP", { 20, 170, 340, 300 }, 18, { 115, 280, 180, 60 }, PanelLink::Vers2Tips, "didShowVers2Hint" },
    { HintBubble::ZRQ, true, PanelGuard::Zrq, "ZRQLogo.png", 0.35, { -100, -100 }, { 30, 40, 300, 400 }, "ZRQHint",
      { 25, 205, 350, 300 }, 18, { 115, 320, 180, 60 }, PanelLink::ZRQ, "didShowZRQHint" },
    { HintBubble::Zorbit, true, PanelGuard::Zorbit, "zorbitSingle.png", 0.2, { -530, -430 }, { 30, 40, 300, 400 },
      "ZorbitHint", { 25, 205, 350, 300 }, 18, { 115, 320, 180, 60 }, PanelLink::Zorbit, "didShowZorbitHint" },
    { HintBubble::Instagram, true, PanelGuard::None, "InstaIcon.png", 0.22, { -100, -150 }, { 30, 40, 300, 400 },
      "InstagramHint", { 15, 195, 350, 300 }, 18, { 115, 320, 180, 60 }, PanelLink::Insta, "didShowInstagramHint" },
    { HintBubble::ZRQPhone, false, PanelGuard::Zrq, "ZRQLogo.png", 0.25, { -120, -120 }, { -20, 20, 300, 350 },
      "ZRQHint", { 25, 160, 350, 300 }, 18, { 115, 270, 180, 60 }, PanelLink::ZRQ, "didShowZRQHint" },
    { HintBubble::InstagramPhone, false, PanelGuard::None, "InstaIcon.png", 0.2, { -120, -170 }, { -20, 20, 300, 350 },
      "InstagramHint", { 15, 160, 350, 300 }, 18, { 115, 270, 180, 60 }, PanelLink::Insta, "didShowInstagramHint" },
    { HintBubble::ZorbitPhone, false, PanelGuard::Zorbit, "zorbitSingle.png", 0.15, { -540, -450 },
      { -20, 20, 300, 350 }, "ZorbitHint", { 15, 160, 350, 300 }, 18, { 115, 270, 180, 60 }, PanelLink::Zorbit,
      "didShowZorbitHint" },
} };

} // namespace rodozidi
