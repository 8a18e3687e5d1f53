// The brush, nib, eraser and layer commands of the tool column: which brush
// the next stroke takes (the four brush slots, the third being the nib
// button), the nib's shape and the angle set by dragging the nib button, the
// eraser, and the paint layer. Each keeps the engine, the buttons and the
// presets panel's mirrors in step. None checks the engine's block.
#pragma once

#include "modes/NibButton.h"
#include "platform/Button.h"

#include <array>
#include <memory>
#include <string>

namespace rodozidi {

class ImageView;
class Label;
class ModeEngine;
class ModeHost;
class View;
struct ToolButtons;

// What a nib drag does at one point: nothing within 10 points of its start;
// beyond, the angle (15-degree steps near the button, whole degrees farther
// away) and the number its label shows.
struct NibAngle {
    bool turns { false };
    float angle { 0 };
    int label { 0 };
};

class PenToolCommands {
public:
    PenToolCommands(ModeEngine& engine, ModeHost& host);
    ~PenToolCommands();
    PenToolCommands(const PenToolCommands&) = delete;
    PenToolCommands& operator=(const PenToolCommands&) = delete;

    static NibAngle nibAngle(double dx, double dy);
    // The pictures of nib k (1 to 8); another k: nib 1's.
    static std::string nibIconName(int nib);
    static std::string nibIconNameBl(int nib);
    static std::string layerImage(int layer, bool selected);

    // ------------------------------------------------ building (the tool column)
    // Brush slot 1 or 2 with the column's pictures.
    std::shared_ptr<Button> makeBrushButton(int slot, View* parent, const Rect& frame, const std::string& image,
                                            const std::string& selectedImage);
    // Brush slot 3, selected when the engine's brush is a nib.
    std::shared_ptr<NibButton> makeNibButton(View* parent, const Rect& frame);
    std::shared_ptr<Button> makeEraserButton(View* parent, const Rect& frame);
    // A layer slot (1 to 3); on the phone slot 2 cycles (layer2iPhone).
    std::shared_ptr<Button> makeLayerSlot(int layer, View* parent, const Rect& frame);
    // The tablet's cycling layer button (layerButton).
    std::shared_ptr<Button> makeLayerButton(View* parent, const Rect& frame);
    // Takes the tool column's brush, nib, eraser and layer buttons as the
    // slots the commands keep in step (the column made them; their actions
    // reach these commands through the column's host). The nib shows the
    // current nib.
    void adoptColumnButtons(const ToolButtons& buttons);

    // ------------------------------------------------ brushes and nibs
    void setBrushType(int brush);
    void noBrush();
    // Slot k (1 to 4) selected at once, or toggled off when it already is.
    void hardbrush(int slot);
    void brush(int slot);
    void brush1() { brush(1); }
    void brush2() { brush(2); }
    void brush3() { brush(3); }
    void brush4() { brush(4); }
    void hardbrush1() { hardbrush(1); }
    void hardbrush2() { hardbrush(2); }
    void hardbrush3() { hardbrush(3); }
    void hardbrush4() { hardbrush(4); }
    void nib(int k);
    void nibBrush();
    int nibToBrush() const { return m_nibType + 2; }
    int nibType() const { return m_nibType; }
    void setNibType(int nib) { m_nibType = nib; }
    std::string nibIconName() const { return nibIconName(m_nibType); }
    std::string nibIconNameBl() const { return nibIconNameBl(m_nibType); }

    // ------------------------------------------------ the nib drag (root-view points)
    void dragBegan(Point location);
    void dragMoving(Point location);
    void dragEnded(Point location);
    float kalialpha() const { return m_kalialpha; }
    // The preview while a drag runs; null otherwise.
    std::shared_ptr<View> nibPreview() const { return m_kaliprev; }

    // ------------------------------------------------ eraser
    void eraser();
    void eraseModeOff();
    bool eraseMode() const { return m_eraser && m_eraser->isSelected(); }

    // ------------------------------------------------ layers
    void layer(int n);
    void layer1() { layer(1); }
    void layer2() { layer(2); }
    void layer3() { layer(3); }
    void rotateLayerChoice();
    void layer2iPhone();
    void communicateLayer();
    int layerCounter() const { return m_layerCounter; }

    // ------------------------------------------------ widgets (null until made)
    std::shared_ptr<Button> brushSlot(int slot) const;
    std::shared_ptr<NibButton> nibButton() const { return m_nib; }
    std::shared_ptr<Button> eraserButton() const { return m_eraser; }
    std::shared_ptr<Button> layerSlot(int layer) const;
    std::shared_ptr<Button> layerButton() const { return m_layerButton; }

    static constexpr float kDragHitGrowth = 350;

private:
    void selectSlot(int slot);
    void afterBrushChange();
    void advanceLayerCounter();
    void nibMoved(const NibAngle& turn);

    ModeEngine& m_engine;
    ModeHost& m_host;
    // Slot 3 is the nib button; no builder makes slot 4.
    std::array<std::shared_ptr<Button>, 4> m_brushSlots;
    std::shared_ptr<NibButton> m_nib;
    std::shared_ptr<Button> m_eraser;
    std::array<std::shared_ptr<Button>, 3> m_layerSlots;
    std::shared_ptr<Button> m_layerButton;

    int m_nibType { 1 };
    int m_layerCounter { 2 };
    bool m_oldkali { false };
    Point m_rel;
    float m_kalialpha { 0 };
    std::shared_ptr<View> m_kaliprev;
    std::shared_ptr<ImageView> m_kaliprevimg;
    std::shared_ptr<Label> m_kaliprevlable;
};

} // namespace rodozidi
