// The explanation pop-ups of the hyperbolic, local-symmetry and egg modes: a
// black backdrop holding a rounded dark panel with an orange heading, a page
// of the bundle between soft fades and a close button; and the small
// explanation button that fades in at a corner for a few seconds, whose tap
// opens the pop-up of its mode.
#pragma once

#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class WebView;

struct ExplainDevice {
    bool iPhone { false };
    bool zoll11 { false };
};

// Where the open tablet pop-up lies for an orientation and screen.
struct ExplainPlacement {
    Rect panel;            // backdrop and panel
    Rect page;             // the page view
    AffineTransform fade;  // the bottom fade's transform
    AffineTransform close; // the close button's transform
};
ExplainPlacement explainPlacement(bool portrait, bool zoll11);

// The explanation button's life, counted from its call: it fades in to half
// opacity, holds, fades out and is removed.
struct ExplainButtonTimeline {
    static constexpr double kFadeInDelay = 0.3, kFade = 1.0, kHold = 9.0, kShownAlpha = 0.5;
    static constexpr double kShown = kFadeInDelay + kFade;      // 1.3 s
    static constexpr double kFadeOutStart = kShown + kHold;     // 10.3 s
    static constexpr double kRemoved = kFadeOutStart + kFade;   // 11.3 s
};

class ExplainHost {
public:
    virtual ~ExplainHost() = default;
    virtual View* rootView() = 0;
    virtual View* noRotateWrapper() = 0;
    virtual bool portrait() const = 0;
    // The pen panel, hidden while a pop-up is open.
    virtual View* myControls() = 0;
    // The font of the screen's headings.
    virtual std::string headFont() const = 0;
};

class ExplanationPopups {
public:
    static constexpr double kPopupFade = 0.3;
    static constexpr const char* kEggExplainedKey = "eggExplained";

    ExplanationPopups(ExplainHost& host, ExplainDevice device);
    ~ExplanationPopups();
    ExplanationPopups(const ExplanationPopups&) = delete;
    ExplanationPopups& operator=(const ExplanationPopups&) = delete;

    void explainHyp();
    void explainLocal();
    void explainEgg();
    void explainSomething(const std::string& headKey, const std::string& document);
    void explainSomethingiP(const std::string& headKey, const std::string& document);
    // The close button's action.
    void returnFromHypExplain();
    // Re-places an open tablet pop-up for the orientation; a phone pop-up keeps its frames.
    void adaptHypExplain();
    // The egg command's once-only explanation: the pop-up the first time, the button after.
    void perhapsExplainEgg();
    void triggerEggExplanation();
    void triggerHypExplanation();

    // The bundle page of a document in a language: German pages carry "de.".
    static std::string pageName(const std::string& document, const std::string& language);

    bool inHypExplain() const { return m_inHypExplain; }
    View* backdrop() const { return m_backdrop.get(); }
    View* panel() const { return m_panel.get(); }
    WebView* page() const { return m_page.get(); }
    View* bottomFade() const { return m_bottomFade.get(); }
    Button* closeButton() const { return m_close.get(); }

private:
    void build(const std::string& headKey, const std::string& document, bool phone);
    void showButton(bool egg);

    ExplainHost& m_host;
    ExplainDevice m_device;
    bool m_inHypExplain { false };
    bool m_phoneLayout { false };
    std::shared_ptr<View> m_backdrop;
    std::shared_ptr<View> m_panel;
    std::shared_ptr<WebView> m_page;
    std::shared_ptr<View> m_bottomFade;
    std::shared_ptr<Button> m_close;
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
