// The pen tab of the tool menu: pick one pen property (size, saturation,
// darkness, opacity; hue leads to the colour tab) and bind it to an input,
// a direction and a sensitivity of the dynamic pen. Around it, on the main
// screen: the arrow at the pen slider of the picked property, a small dot
// beside every dynamic property's slider, and the vertical manual slider,
// shown while some property follows the manual input.
//
// The model is the user's DynamicPen, which the engines read; this object
// is the one place the pen pages change it.
#pragma once

#include "pen/DynamicPen.h"
#include "pen/DynamicPenManualSlider.h"
#include "pen/pages/DynamicInputRow.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <array>
#include <memory>
#include <string>

namespace rodozidi {

class MyControls;
class PenPagesMaster;

class DynamicPenControl : public View, public DynamicPenManualSlider {
public:
    static constexpr Rect kFrame { 0, 50, 450, 490 };
    // The arrow's place for controlled property k.
    static AffineTransform arrowTransform(int property, bool zoll11);

    explicit DynamicPenControl(DynamicPen& pen, const Rect& frame = kFrame);
    ~DynamicPenControl() override;

    // Builds the panel and the indicators: the arrow in the main view, the
    // dots beside the pen sliders, the hue dot in the pen state view, the
    // manual slider. Reads the device flags from the user defaults.
    void setup(const std::shared_ptr<View>& mainView, MyControls* controls, const std::shared_ptr<View>& controlsView,
               PenPagesMaster* master);

    DynamicPen& pen() { return m_pen; }
    const DynamicPenSettings& settings() const { return m_pen.settings; }
    int controlling() const { return m_controlling; }
    bool active { false };
    void becameActive();

    // --- property selection and display
    void toggleSelector(Button* propertyButton);
    void setControllee(int property);
    void setControlleeInternal(int property);
    void switchToSize() { showProperty(DynamicPropertySize); }
    void switchToSat() { showProperty(DynamicPropertySat); }
    void switchToDark() { showProperty(DynamicPropertyDark); }
    void switchToAlpha() { showProperty(DynamicPropertyAlpha); }
    void switchToHue() { showProperty(DynamicPropertyHue); }
    void setType(int input, int incDec, float sensitivity);
    void refreshArrow();
    void refreshArrowSilent();
    void refreshArrowSilentRevert();
    void switchToColor();

    // --- the row's actions
    void toggleActive(Button* input) { m_row->toggleActive(input); }
    void toggleIncDec(Button* direction) { m_row->toggleIncDec(direction); }
    void sliderVal(Slider* slider) { m_row->sliderVal(slider); }

    // --- writing the controlled property (the row passes the property it
    // drove when tapped)
    void setCurrenttype(int input) { writeInput(m_controlling, input); }
    void setCurrentIncDec(int incDec) { writeIncDec(m_controlling, incDec); }
    void setCurrentval(float sensitivity) { writeSensitivity(m_controlling, sensitivity); }
    void writeInput(int property, int input);
    void writeIncDec(int property, int incDec);
    void writeSensitivity(int property, float sensitivity);

    // --- the colour menu's and the brush page's rows
    void setHueTypeFromColorMenu(int input);
    void setHueIncDecFromColorMenu(int incDec);
    void setHueSensitivityFromColorMenu(float sensitivity);
    void setHueStrengthFromColorMenu(float strength);
    void setNibTypeFromBrushMenu(int input);
    void setNibIncDecFromBrushMenu(int incDec);
    void setNibSensitivityFromBrushMenu(float sensitivity);

    // --- indicators
    // Moves the dots into the master's slider group and the manual slider
    // into its no-rotate wrapper, in front; for a main screen whose views
    // exist only after the panel was set up.
    void placeIndicators();
    void checkSmallIcons();
    void checkSliderVisibility();
    void showManual();
    void hideManual();
    void updateSliderBars();
    void updatePreviewNumbers();
    void resetAll();

    // --- the manual slider, as the model reads it
    float manualSliderValue() const override;

    // The widgets, for the main view controller, the pen panel and tests.
    DynamicInputRow& row() { return *m_row; }
    std::shared_ptr<ImageView> dynArrow() const { return m_dynArrow; }
    std::shared_ptr<View> dynArrowContainer() const { return m_dynArrowContainer; }
    std::shared_ptr<View> hueMark() const { return m_dots[4]; }
    std::shared_ptr<View> manualSliderContainer() const { return m_manualContainer; }
    std::shared_ptr<Slider> manualSlider() const { return m_manualSlider; }
    std::shared_ptr<Button> propertyButton(int property) const;
    std::shared_ptr<Button> resetButton() const { return m_resetBut.lock(); }
    // Dot, number label and input icon of property 1..5 (size .. hue).
    std::shared_ptr<View> dot(int property) const;
    std::shared_ptr<Label> numberLabel(int property) const;
    std::shared_ptr<ImageView> inputIcon(int property) const;

private:
    void showProperty(int property);
    void placeArrow(int property, bool animated, bool revert);
    bool arrowVisible(int property) const;
    void buildInputRow(bool phone, bool touch3D, bool force, bool tilt);
    void buildPropertyButtons(bool phone);
    void buildIndicators(bool phone, bool touch3D);
    void buildManualSlider(bool phone);
    // Input, direction and sensitivity of property 1..6 (1..5 shown here).
    DynamicChannel channel(int property) const { return m_pen.settings.channel(property); }

    DynamicPen& m_pen;
    MyControls* m_controls { nullptr };
    PenPagesMaster* m_master { nullptr };
    std::weak_ptr<View> m_mainView;
    std::weak_ptr<View> m_controlsView;
    int m_controlling { 0 };
    bool m_iPhone { false }, m_zoll11 { false }, m_touch3D { false }, m_pressurePen { false };

    std::unique_ptr<DynamicInputRow> m_row;
    std::array<std::weak_ptr<Button>, 6> m_propertyButtons; // by property 1..5
    std::weak_ptr<Button> m_resetBut;
    // Index property − 1: size, saturation, darkness, opacity, hue.
    std::array<std::shared_ptr<Label>, 5> m_labels;
    std::array<std::shared_ptr<ImageView>, 5> m_icons;
    std::array<std::shared_ptr<View>, 5> m_dots;
    std::shared_ptr<ImageView> m_dynArrow;
    std::shared_ptr<View> m_dynArrowContainer;
    std::shared_ptr<View> m_manualContainer;
    std::shared_ptr<Slider> m_manualSlider;
};

} // namespace rodozidi
