// The usage screen: a full-screen figure of the main screen with labels laid
// over it, opened by the help button and closed by the next tap that reaches
// the main view controller. Landscape shows page 1 of the figure "Usage";
// portrait shows the picture "UsagePortrait" in a view turned a quarter turn
// so that it covers the landscape wrapper. A phone shows the portrait layout
// upright, as wide as the phone's screen, on a black backdrop that covers
// the rest of the screen and passes its touches on to the controller.
#pragma once

#include "platform/View.h"

#include <memory>
#include <span>
#include <string>

namespace rodozidi {

class ImageView;

// One label of the figure: a text key, its box in the usage view and its
// font size; the headline is made brighter.
struct UsageLabel {
    const char* key;
    double x, y, width, height;
    int size;
    bool headline;
};

namespace UsageLayout {
std::span<const UsageLabel> landscape();
std::span<const UsageLabel> portrait();
inline constexpr Rect kLandscapeFrame { 0, 0, 1024, 768 };
inline constexpr Rect kPortraitFrame { 0, 0, 768, 1024 };
// Turns the portrait view, about its centre, onto the 1024 by 768 wrapper.
AffineTransform portraitTransform();
} // namespace UsageLayout

// Which help screen is on top, as the controller's touch handler reads it.
enum class HelpScreenState { Start = 0, Passed = 1, Usage = 2, Art = 3 };

// What a touch that reaches the main view controller does.
enum class ControllerTouch { HideHint, HideUsage, HideArt, Nothing };
ControllerTouch controllerTouch(bool hintShown, HelpScreenState state);

class UsageHost {
public:
    virtual ~UsageHost() = default;
    virtual View* noRotateWrapper() = 0;
    virtual bool portrait() const = 0;
    // The app's widget makers: plain labels in grey `gray`, and the figure.
    virtual void addText(const std::string& text, const Rect& at, const std::string& font, int size, double gray,
                         View& in) = 0;
    virtual void pdfToImg(ImageView& view, const std::string& name) = 0;
};

class UsageScreen {
public:
    explicit UsageScreen(UsageHost& host, bool phone = false) : m_host(host), m_phone(phone) {}
    UsageScreen(const UsageScreen&) = delete;
    UsageScreen& operator=(const UsageScreen&) = delete;

    HelpScreenState state() const { return m_state; }
    void setState(HelpScreenState state) { m_state = state; }
    // Opens in the layout of the host's orientation at this moment; on a
    // phone, showUsageiPhone.
    void showUsage();
    void showUsagePortrait();
    void showUsageiPhone();
    void hideUsage();
    // What fades in and out: the usage view, or on a phone its backdrop.
    View* usageView() const { return m_view.get(); }

private:
    void fill(View& view, std::span<const UsageLabel> labels);
    std::shared_ptr<View> portraitView();
    void present(const std::shared_ptr<View>& view);

    UsageHost& m_host;
    bool m_phone;
    HelpScreenState m_state { HelpScreenState::Start };
    std::shared_ptr<View> m_view;
};

} // namespace rodozidi
