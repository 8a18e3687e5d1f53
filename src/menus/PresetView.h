// The quick-access presets panel: one tap applies a ready-made theme (relief
// and paper), pen (brush, size, blur, transparency), colour from sixteen
// palette pages, colour gradient along the stroke, or size dynamic. The main
// screen owns its outer frame and opens and closes it; the panel lays out its
// five sections for landscape or portrait.
#pragma once

#include "menus/MenuPage.h"
#include "menus/PresetViewTables.h"
#include "platform/ScrollView.h"

#include <memory>
#include <vector>

namespace rodozidi {

class PresetHost;
class StrokeButton;

class PresetView : public MenuPage, public ScrollViewDelegate {
public:
    using MenuPage::MenuPage;

    // The panel's outer look, which its owner gives it: 250 wide, open 400
    // high in landscape and 445 in portrait, closed 0 high.
    static constexpr double kWidth = 250;
    static constexpr double openHeight(bool portrait) { return portrait ? 445 : 400; }
    // A closed panel at `origin`, built for `master` and laid out for the
    // orientation; what the main screen makes at start-up.
    static std::shared_ptr<PresetView> create(PresetHost* master, Point origin, bool portrait);
    // Outer frame height (open or closed) with the panel's own look.
    void applyPanelLook(bool open, bool portrait);

    // Sections.
    std::shared_ptr<View> theme, colors, gradients, pens, specials;
    int palcount { 0 };
    int colcount { 0 };
    std::vector<std::shared_ptr<Button>> penbutarr, themebutarr, colbutarr;
    std::vector<std::shared_ptr<StrokeButton>> strokebutarr;
    std::vector<std::shared_ptr<Button>> specialbutarr;
    std::shared_ptr<ScrollView> colorView, specialView, penView;
    int orientation { 0 }; // 0 not laid out, 1 landscape, 2 portrait
    PresetHost* master { nullptr }; // not owned
    void setMaster(PresetHost* host) { master = host; }
    // Optional mirrors of the main screen's eraser, brush and layer buttons.
    std::shared_ptr<Button> eraser, brush1, brush2, brush3, layers;
    std::shared_ptr<Button> control1, control2, control3;

    // Builds every section; once, after master is set.
    void setup(View* unused = nullptr);
    void style(View& section);
    void toLandscape();
    void toPortrait();

    void registerthemebut(const std::shared_ptr<Button>& button);
    void registerpenbut(const std::shared_ptr<Button>& button);
    void registercolbut(const std::shared_ptr<Button>& button);
    void registerstrokebut(const std::shared_ptr<StrokeButton>& button);
    void registerControlBut(const std::shared_ptr<Button>& button);

    // Mirrors, called by the brush, eraser and layer commands.
    void setEraserVal(bool on);
    void setBBrush1();
    void setBBrush2();
    void setBBrush3();
    void setBBrush4();
    void setBNoBrush();
    void chooseLayer1();
    void chooseLayer2();
    void chooseLayer3();

    // Pens and themes.
    std::shared_ptr<Button> createPenButton(int tag, double x, const std::string& image);
    void selectPen(Button* sender);
    void setPenWidth(double width, double blur, double alpha, int type);
    void setpen(Button* button);
    void resetpen();
    void brush0sel();
    void brush1sel();
    void brush2sel();
    void brush3sel();
    void theme1(Button* sender);
    void theme2(Button* sender);
    void theme3(Button* sender);
    void settheme(Button* button);
    void resettheme();

    // Palette pages.
    static constexpr double kPageWidth = 170;
    static constexpr double kLastPageOffset = 2550;
    void addColorsR1(double r1, double g1, double b1, double r2, double g2, double b2, int steps, int start, int end);
    void addColorIR(double r, double g, double b);
    std::shared_ptr<View> createPal(const PalettePage& table);
    void setcol(Button* sender);
    void colorsLeft();
    void colorsRight();
    void scrollViewWillEndDragging(ScrollView& scroller, Point velocity, Point& targetContentOffset) override;
    void toPallette();
    // The page in view, kept inside 0..15 while the scroller bounces past an end.
    int pageInView() const;
    // The fill table the pages are built from.
    const PalettePage& fillTable() const { return m_fill; }

    // Gradients and size dynamics.
    void setgrad(Button* sender);
    void updateStrokeButtons();
    void performUpdate();
    std::shared_ptr<Button> createControlBut(int tag, double x, const std::string& image, const std::string& selected);
    void setControl(Button* sender);
    void control0sel();
    void control1sel();
    void control2sel();
    void control3sel();
    void control1selX();
    void control2selX();
    void control3selX();
    void adjustDynButtons();

private:
    void buildThemes();
    void buildPens();
    void buildColors();
    void buildPalettePages();
    void buildGradients();
    void buildSpecials(bool force);
    void layOutSections(bool portrait);
    void slideColorsBy(double pages);
    void writeSizeDynamic(int input);
    void toggleSizeDynamic(int index);
    void chooseMirrorBrush(int chosen);
    void applyTheme(Button* sender, const ThemePreset& preset);
    void movePenSliders(float saturation, float darkness);

    PalettePage m_fill { kFirstPalettePage };
};

} // namespace rodozidi
