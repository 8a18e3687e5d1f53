// The egg export panel: 21 colour buttons in three rows of seven, a wide
// transparent button, a slider that darkens or lightens the 21 colours
// together, an export button and a close cross. While it is open the egg
// view already shows the chosen background. Built once, kept for the run:
// the selection, the slider and the buttons' colours survive closing.
#pragma once

#include "gpu/RGBAImage.h"
#include "platform/core/Color.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

class Button;
class MyPaintViewProt;
class Slider;
class View;

// Row-major, three rows of seven.
inline constexpr int kEggColourColumns = 7, kEggColourRows = 3, kEggColourCount = 21;
extern const std::array<Color, kEggColourCount> kEggColourTable;
// The transparent button's colour: nothing behind the egg.
inline constexpr Color kEggTransparent = Color::clear();
// The side of the square egg picture when the export texture is large enough.
inline constexpr int kEggPictureSide = 3072;

// A table colour under the slider's value v (-1 to 1): towards black below
// 0, towards white above; alpha stays.
Color eggAdjustedColour(const Color& table, float v);

// The largest square from the top-left of the egg picture, at most
// kEggPictureSide: never more than the texture really holds.
RGBAImage eggSquare(RGBAImage picture);

// Where the egg picture comes from and where its backdrop is shown.
class EggExportPort {
public:
    virtual ~EggExportPort() = default;
    // The egg view's screen backdrop from the next frame on (setBackColor:).
    virtual void setBackColor(const Color& colour) = 0;
    // The egg rendered off-screen on the colour, top row first (fullImageSpecialEggColor:).
    virtual RGBAImage eggImage(const Color& colour) = 0;
    virtual void relayout() = 0;
};

// The port of the Metal-like engine's view; with another engine (no Metal
// view) the backdrop calls do nothing and there is no picture.
std::unique_ptr<EggExportPort> paintViewEggPort(std::function<MyPaintViewProt*()> paintView);

class EggExportPanel : public std::enable_shared_from_this<EggExportPanel> {
public:
    static constexpr double kFade = 0.3;
    static constexpr double kPhoneShiftX = -500, kPhoneShiftY = -50, kPhoneScale = 0.65;

    // `share` makes the picture (once the export's spinner shows), turns it
    // into PNG with the descriptor and offers it; it answers whether that started.
    using Share = std::function<bool(std::function<QImage()> make)>;
    EggExportPanel(EggExportPort& port, Share share, bool iPhone);

    // Builds the panel on first use and fades it in on `root`.
    void specialForEggs(View& root);
    void selectEggColor(Button* sender);
    void adjustEggColors(Slider* sender);
    // The export button: the egg on the selected colour, then black again.
    bool eggOpaque();
    // Closes at once and exports the egg on the button's colour; false when
    // no export started.
    bool eggWithColor(Button* sender);
    // The close cross: fade out, then black again.
    void returnFromEggExport();

    bool isBuilt() const { return m_panel != nullptr; }
    bool isOpen() const;
    const std::shared_ptr<View>& panel() const { return m_panel; }
    // The 21 table buttons row by row, then the transparent one.
    const std::vector<std::shared_ptr<Button>>& buttons() const { return m_buttons; }
    Button* selected() const { return m_selected; }
    Slider* slider() const { return m_slider.get(); }
    Button* exportButton() const { return m_export.get(); }
    // The selected button's colour (its background).
    Color chosenColour() const;

private:
    void build();
    std::shared_ptr<Button> eggColButton(int column, int row, const Color& colour);
    void showBackdrop(const Color& colour);

    EggExportPort& m_port;
    Share m_share;
    bool m_iPhone;
    std::shared_ptr<View> m_panel;
    std::vector<std::shared_ptr<Button>> m_buttons;
    Button* m_selected { nullptr };
    // Counts openings and immediate closings, so a late fade ending does not
    // undo a newer one.
    int m_showings { 0 };
    std::shared_ptr<Slider> m_slider;
    std::shared_ptr<Button> m_export;
};

} // namespace rodozidi
