// The tool column: the strip of mode buttons (sphere, egg, hyperbolic, local
// symmetry, grid, brushes and nib, eraser, layers, colour variants) that the
// user slides in beside the main controls on tablets, with the bulb flashes
// that go with the phone's panel. On phones the same buttons live in two
// slide-in boxes (PhoneToolPanel), which this object forwards to.
//
// Built once per run; hiding never destroys a button. Main thread only.
#pragma once

#include "modes/PhoneToolPanel.h"
#include "modes/ToolColumnHost.h"

#include <memory>
#include <string>

namespace rodozidi {

class ImageView;

class ToolColumn {
public:
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kSlideDelay = 0.2;

    ToolColumn(ToolColumnHost& host, const ToolColumnDevice& device);
    ~ToolColumn();
    ToolColumn(const ToolColumn&) = delete;
    ToolColumn& operator=(const ToolColumn&) = delete;

    // Builds the tablet column, hidden, in the host's controls view.
    void prepareProMenu();
    // Shows the tool panel; flash: the phone's bulb flash.
    void showProMenu(bool flash);
    void hidePro();
    // The column toggle's action: ignored during a stroke.
    void showPro(Button* sender);
    // YES between a tablet show and the next tablet hide.
    bool proActive() const { return m_proActive; }

    // The bulb flashes in the host's root view.
    void blinkProOn();
    void blinkProOff();

    ToolButtons& buttons() { return m_buttons; }
    PhoneToolPanel& phonePanel() { return m_phone; }
    // The nib button's images for the current nib.
    static std::string nibIconName(int nibType);
    static std::string nibIconNameBl(int nibType);

    // --- the column's rest and shown transforms on this device
    AffineTransform columnRest() const;
    AffineTransform columnHidden() const;
    AffineTransform columnShown() const;
    // The main controls while the column shows, and at rest.
    AffineTransform controlsShown() const;
    AffineTransform controlsRest() const;

private:
    void buildTabletButtons();
    std::shared_ptr<ImageView> makeBulb(double scale, double alpha);

    ToolColumnHost& m_host;
    ToolColumnDevice m_device;
    ToolButtons m_buttons;
    PhoneToolPanel m_phone;
    bool m_proActive { false };
    // Shared with animation completions, which may outlive a step of ours.
    std::shared_ptr<bool> m_alive;
};

// A custom button of the column: frame, alpha, normal and selected images,
// showing touch when highlighted, added to parent when given.
std::shared_ptr<Button> makeToolButton(const Rect& frame, double alpha, const std::string& normal,
                                       const std::string& selected, View* parent);

} // namespace rodozidi
