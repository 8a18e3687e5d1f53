// The background page of the tool menu: the background colour picked on a
// hue wheel with a brightness slider, colour slots that keep colours across
// restarts (a drag from the colour field drops the current colour on one),
// and eight paper textures. The page holds the current background colour;
// the engine asks it for the colour and hands a loaded drawing's colour and
// texture back.
#pragma once

#include "platform/core/Color.h"
#include "menus/MenuPage.h"
#include "platform/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

class Button;
class ImageView;
class Label;
class MenuPagesPaintPort;
class Slider;
class UserDefaults;

// What the background page asks of the main view controller.
class BackgroundControllerMaster {
public:
    virtual ~BackgroundControllerMaster() = default;
    virtual void setBackColor(const Color& colour) = 0;
    virtual void setBackTexture(int code) = 0;
    // The presets panel shows no theme as chosen.
    virtual void resettheme() = 0;
};

// One colour slot in the user defaults: "backcol<tag>" holding
// R + 1000 G + 1000000 B + 1 with each component in 0..999; 0 or absent is
// the slot's default colour.
namespace BackColorSlotKey {
std::string key(int tag);
long long encode(float red, float green, float blue);
// None for 0, for anything negative and for values beyond white's.
std::optional<Color> decode(long long value);
} // namespace BackColorSlotKey

class BackgroundController : public MenuPage {
public:
    static constexpr double kWheelRadius = 130;
    static constexpr double kWheelCentre = 150;
    static constexpr double kPickReach = 20; // beyond the rim that still picks

    // The colour of the wheel at offset (x, y) from its centre (y downwards)
    // at brightness v: hue by angle, saturation the squared radius fraction.
    static Color wheelColour(float x, float y, float v);

    BackgroundController(const Rect& frame, MenuPagesPaintPort* paintView, UserDefaults& defaults);
    ~BackgroundController() override;

    // Builds the page; the layout follows the user default "iPhone".
    void setup(BackgroundControllerMaster* master);

    void sliderVal(Slider* sender);
    void toggleActive(Button* sender);
    void toggleTexture(Button* sender);
    void coldSetTexture(int code);
    std::shared_ptr<Button> createColorSlotAtX(int X, int Y, double red, double green, double blue);
    void update();
    void updateNoMaster();
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // The current background colour, alpha 1.
    Color color() const { return { m_red, m_green, m_blue, 1 }; }
    void setRed(float red, float green, float blue);
    void setPattern(int code) { coldSetTexture(code); }
    void adaptToData() {}

    bool active { false };

    // State and controls, for the container and tests.
    Point wheelPoint() const { return { m_x, m_y }; }
    Slider* darkSli() const { return m_darkSli.get(); }
    View* field() const { return m_field.get(); }
    View* wheelImage() const;
    View* marker() const { return m_dot.get(); }
    View* colorspot() const { return m_colorspot.get(); }
    bool moving() const { return m_moving; }
    const std::vector<std::shared_ptr<Button>>& buttonGroup() const { return m_buttonGroup; }
    const std::vector<std::shared_ptr<Button>>& textureGroup() const { return m_textureGroup; }
    Button* seltexture() const { return m_seltexture; }
    Button* slotWithTag(int tag) const;

private:
    void pickOnWheel(Point p);
    void compute(bool tellMaster);
    Button* slotAt(Point p) const;
    void resetSlotBorders();
    void endDrag();

    MenuPagesPaintPort* m_paintView;
    UserDefaults& m_defaults;
    BackgroundControllerMaster* m_master { nullptr };
    bool m_iPhone { false };
    std::shared_ptr<Slider> m_darkSli;
    std::shared_ptr<Label> m_brightnessCaption;
    std::shared_ptr<View> m_field;
    std::shared_ptr<ImageView> m_whv;
    std::shared_ptr<View> m_dot;
    std::shared_ptr<View> m_colorspot;
    Button* m_selcol { nullptr };
    Button* m_seltexture { nullptr };
    std::vector<std::shared_ptr<Button>> m_buttonGroup;
    std::vector<std::shared_ptr<Button>> m_textureGroup;
    float m_x { 0 }, m_y { 0 };
    float m_red { 0 }, m_green { 0 }, m_blue { 0 };
    bool m_moving { false };
};

} // namespace rodozidi
