// A recording engine and main screen for the mode controls' tests: both write
// into one log, so a test sees the order of everything the controls asked.
#pragma once

#include "modes/ModeControls.h"
#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "pen/MyControls.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Paths.h"
#include "platform/Slider.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "support/PlatformTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi::test {

using Log = std::vector<std::string>;

// Compares whole lines: "setGroup 1" does not count "setGroup 11", and arguments must be spelled
// exactly as the fakes write them.
inline int countOf(const Log& log, const std::string& line) { return int(std::count(log.begin(), log.end(), line)); }

// Keeps just enough state for the getters to answer what the setters were told. A setter that logs
// does so before it looks at any guard, so the log shows what was asked even when the state did
// not change.
class RecordingModeEngine : public ModeEngine {
public:
    explicit RecordingModeEngine(Log& log) : m_log(log) {}

    // Stops the change in setGroup, setColorMode and setGroupForced, though their log lines still
    // appear. The other setters take effect regardless.
    bool isBlocked { false };
    int currentGroup { 11 };
    long grid { 0 };
    int variant { 0 };
    int hyp { 0 };
    bool mirrors { true };
    int order { 7 };
    bool rosette { false };
    bool square { false };
    bool disc { false };
    bool localSym { true };
    // The group that restoreFromRosette() hands back to the controls. Only setGroup() moves it;
    // setGroupForced() and applyDocumentSymmetry() leave it alone.
    int lastPlaneGroup { 11 };
    ModeControls* controls { nullptr };

    bool blocked() const override { return isBlocked; }
    int group() const override { return currentGroup; }
    long designGrid() const override { return grid; }
    int hypVar() const override { return hyp; }
    bool rosetteMir() const override { return mirrors; }

    void setGroup(int g) override
    {
        say("setGroup " + std::to_string(g));
        // Choosing the current group again is logged but ends here, so lastPlaneGroup is not
        // overwritten with the group that is still showing.
        if (isBlocked || g == currentGroup)
            return;
        // Group 20 is never remembered as the one to return to. From the start at 11, the calls
        // setGroup 9, 20 and 5 leave lastPlaneGroup at 11, 9 and 9.
        if (currentGroup != 20)
            lastPlaneGroup = currentGroup;
        currentGroup = g;
    }
    void setColorMode(int v) override
    {
        say("setColorMode " + std::to_string(v));
        if (!isBlocked)
            variant = v;
    }
    // Takes effect even while isBlocked is set, unlike setColorMode.
    void setHypMode(int v) override
    {
        say("setHypMode " + std::to_string(v));
        hyp = v;
    }
    void redrawIfNotDesignMode() override { say("redrawIfNotDesignMode"); }
    void annotationsIfDesignMode() override { say("annotationsIfDesignMode"); }
    void relayout() override { say("relayout"); }
    void createThmb() override { say("createThmb"); }
    void setRosetteMode(bool on) override
    {
        say(std::string("setRosetteMode ") + (on ? "YES" : "NO"));
        rosette = on;
    }
    void setRosetteValues(bool m, int n) override
    {
        say("setRosetteValues " + std::string(m ? "YES " : "NO ") + std::to_string(n));
        mirrors = m;
        order = n;
    }
    void restoreFromRosette() override
    {
        say("restoreFromRosette");
        // No group has this number, so a setGroup that comes back from the controls passes the
        // equality test there, even for the group that was current a moment ago. Without controls
        // the value stays at -1.
        currentGroup = -1;
        if (controls)
            controls->selGroupNr(lastPlaneGroup);
    }
    void setSquareRosettes(bool s) override
    {
        say(std::string("setSquareRosettes ") + (s ? "YES" : "NO"));
        square = s;
    }
    void setDesignMode() override { say("setDesignMode"); }
    void readjustSymmetries() override { say("readjustSymmetries"); }
    void writeFullData() override { say("writeFullData"); }
    void setToPreviousGroup() override { say("setToPreviousGroup"); }
    void showDisc(bool on) override
    {
        say(std::string("showDisc ") + (on ? "YES" : "NO"));
        disc = on;
    }
    // Of the fake's flags only disc is reset; rosette, square and localSym keep their values.
    void clearViewFlags() override
    {
        say("clearViewFlags");
        disc = false;
    }
    void setLocalSymMode(bool on) override
    {
        say(std::string("setLocalSymMode ") + (on ? "YES" : "NO"));
        localSym = on;
    }
    // Takes the group without asking isBlocked, since the document decides. The colour variant is
    // dropped when sphere is above 100: with colorVar 2, sphere 100 gives variant 2 and sphere 101
    // gives 0.
    void applyDocumentSymmetry(const GroupHandOff& h) override
    {
        say("applyDocumentSymmetry " + std::to_string(h.group));
        currentGroup = h.group;
        variant = h.sphere > 100 ? 0 : h.colorVar;
    }

    // --- solids and the egg
    int solid { 2 };
    bool showingSphere { false };
    int strokes { 0 };
    // Differs from setGroup in two ways: there is no test for the same group, and lastPlaneGroup
    // is left alone. It still obeys isBlocked.
    void setGroupForced(int g) override
    {
        say("setGroupForced " + std::to_string(g));
        if (!isBlocked)
            currentGroup = g;
    }
    int colorVar() const override { return variant; }
    // Writes the same variant field as setColorMode but is not held back by isBlocked, so the two
    // log lines tell a test which way a change came.
    void setColorVar(int v) override
    {
        say("setColorVar " + std::to_string(v));
        variant = v;
    }
    int sphereType() const override { return solid; }
    void setSphereType(int t) override
    {
        say("setSphereType " + std::to_string(t));
        solid = t;
    }
    void setShowSphere(bool on) override
    {
        say(std::string("setShowSphere ") + (on ? "YES" : "NO"));
        showingSphere = on;
    }
    void initGeometry() override { say("initGeometry"); }
    void stopAnimation() override { say("stopAnimation"); }
    void startRendering() override { say("startRendering"); }
    int numbStrokes() const override { return strokes; }
    int rodureN { 10 };
    bool doubleDense { false };
    int eggRodureN() const override { return rodureN; }
    // Leaves no log line, as do setEggDoubleDense, setLocalSymmetry and setKalialpha. Tests check
    // these through the fields, and a log comparison does not see them.
    void setEggRodureN(int n) override { rodureN = n; }
    bool eggDoubleDense() const override { return doubleDense; }
    void setEggDoubleDense(bool dense) override { doubleDense = dense; }

    // --- local symmetry
    LocalSymmetrySettings local;
    // One factor in the repetition count that the local-symmetry panel warns about: 12 with order
    // 32 and mirrors gives 12 x 32 x 2 = 768.
    int transformations { 12 };
    LocalSymmetrySettings localSymmetry() const override { return local; }
    // Replaces the whole set at once, so a caller that wants to change one value has to start from
    // what localSymmetry() returns.
    void setLocalSymmetry(const LocalSymmetrySettings& s) override { local = s; }
    int transformationCount() const override { return transformations; }

    // --- pen tools and geometry mode
    int brush { 0 };
    bool erasing { false };
    float nibAngle { 0 };
    int layer { 1 };
    bool geometry { false };
    int brushType() const override { return brush; }
    void setBrushType(int b) override
    {
        say("setBrushType " + std::to_string(b));
        brush = b;
    }
    void setEraseMode(bool on) override
    {
        say(std::string("setEraseMode ") + (on ? "YES" : "NO"));
        erasing = on;
    }
    void setKalialpha(float a) override { nibAngle = a; }
    void setLayer(int l) override
    {
        // Written without a space, as "setLayer3", unlike the other lines with an argument; a test
        // has to look for that spelling.
        say("setLayer" + std::to_string(l));
        layer = l;
    }
    void redrawGeoMode() override { say("redrawGeoMode"); }
    void setGeometryMode(bool on) override
    {
        say(std::string("setGeometryMode ") + (on ? "YES" : "NO"));
        geometry = on;
    }
    void modalGeoMode() override { say("modalGeoMode"); }

private:
    void say(const std::string& line) { m_log.push_back(line); }
    // A reference to the log that the host writes to as well, which is what puts both sides' calls
    // in one order. The log has to outlive this object.
    Log& m_log;
};

class RecordingModeHost : public ModeHost {
public:
    RecordingModeHost(Log& log, bool phone) : m_log(log), m_phone(phone)
    {
        // On the phone both pointers name one view, so the rosette panel and the group buttons
        // become children of the same box. On the tablet they keep separate parents.
        if (phone) {
            // The phone's switchBox holds the group buttons and the rosette panel.
            groupView->setFrame({ 0, 0, 300, 200 });
            panelParent = groupView;
        }
        // The same starting values as elsewhere in the rigs: the size that ModeEngineRig gives its
        // pen controls, and the recording engine's currentGroup of 11.
        sizeSliderWidget->setValue(0.6f);
        pen.selectedGroup = 11;
    }

    bool eggs { false };
    bool sphereOn { false };
    bool sphereButton { false };
    bool eggButton { false };
    bool pro { true };
    double penPanelAlpha { 1.0 };
    MyControls pen;
    std::shared_ptr<View> groupView = View::make(Rect { 0, 0, 600, 150 });
    std::shared_ptr<View> panelParent = View::make(Rect { 0, 0, 300, 700 });
    std::shared_ptr<Slider> sizeSliderWidget = std::make_shared<Slider>(Rect { 0, 0, 200, 20 });
    // Whether all 17 group buttons were usable when the host was told
    // enableSphere (likeADaisy's order).
    ModeControls* controls { nullptr };
    // Meaningful only after enableSphere() has run with controls set; until then it is false
    // whatever the buttons look like.
    bool groupsAllUsableAtEnableSphere { false };

    bool isPhone() const override { return m_phone; }
    bool eggFeature() const override { return eggs; }
    View* groupButtonView() override { return groupView.get(); }
    View* rosettePanelParent() override { return panelParent.get(); }
    MyControls* penState() override { return &pen; }
    void penStateNeedsDisplay() override { say("pen.setNeedsDisplay"); }
    // The field keeps the exact value, but the log line cuts it to a whole number: 0.5 is logged
    // as "penPanelAlpha 0".
    void setPenPanelAlpha(double alpha) override
    {
        penPanelAlpha = alpha;
        say("penPanelAlpha " + std::to_string(int(alpha)));
    }
    Slider* sizeSlider() override { return sizeSliderWidget.get(); }
    void bringRosetteSwitchToFront() override { say("bringRosetteSwitchToFront"); }
    // Calls back into the controls after logging, so whatever adjustModePanels() causes stands
    // after "adjustUI" in the log.
    void adjustUI() override
    {
        say("adjustUI");
        if (controls)
            controls->adjustModePanels();
    }
    bool sphereActive() const override { return sphereOn; }
    bool sphereSelected() const override { return sphereButton; }
    bool eggSelected() const override { return eggButton; }
    // Clears both flags and does not toggle them. A test that wants the sphere on sets sphereOn
    // and sphereButton itself.
    void sphere() override
    {
        say("sphere");
        sphereButton = false;
        sphereOn = false;
    }
    void egg() override
    {
        say("egg");
        eggButton = false;
    }
    void enableSphere() override
    {
        say("enableSphere");
        if (controls) {
            // Starts at true and is ANDed with each button's state, so a single disabled button
            // leaves it false. The buttons are read at the moment of the call; enabling them
            // afterwards does not turn the result to true.
            groupsAllUsableAtEnableSphere = true;
            for (int p = 0; p < kGroupButtonCount; ++p)
                groupsAllUsableAtEnableSphere = groupsAllUsableAtEnableSphere && controls->groupButton(p)->isEnabled();
        }
    }
    void disableSphere() override { say("disableSphere"); }
    void rosetteCoversEggButtons(bool covered) override { say(std::string("eggButtons ") + (covered ? "hidden" : "shown")); }
    void setDesignSwitchOn(bool on) override { say(std::string("designSwitch ") + (on ? "on" : "off")); }
    void toolEnableDesignMode() override { say("tools.enableDesignMode"); }
    void toolDisableDesignMode() override { say("tools.disableDesignMode"); }
    void removeLocalSymmetryPanel() override { say("removeLocalSymmetryPanel"); }
    bool explanations { true };
    bool explanationsBuilt() const override { return explanations; }
    void triggerHypExplanation() override { say("triggerHypExplanation"); }
    bool proActive() const override { return pro; }
    // Showing the column also makes proActive() answer true from now on, so a test that starts
    // with pro at false sees the change.
    void showToolColumnForDocument() override
    {
        say("showToolColumn");
        pro = true;
    }
    void clearViewModes() override { say("clearViewModes"); }
    void setReallyEgg(bool egg) override { say(std::string("reallyEgg ") + (egg ? "YES" : "NO")); }
    bool eggView { true };
    bool eggViewAvailable() const override { return eggView; }
    // Leaves no trace, so notices of this kind do not disturb tests that compare the log.
    void viewModesChanged() override {}
    // Only logs, as in "showDocumentSphere YES 2 16"; sphereOn stays as the test set it, so
    // sphereActive() does not follow the document.
    void showDocumentSphere(bool on, int type, int group) override
    {
        say("showDocumentSphere " + std::string(on ? "YES " : "NO ") + std::to_string(type) + " " + std::to_string(group));
    }

    // --- the sphere, egg, local-symmetry, geometry and pen-tool needs
    bool noHome { false };
    bool tallPhone { false };
    bool special { false };
    bool portrait { false };
    std::shared_ptr<View> root = View::make(Rect { 0, 0, 1024, 768 });
    std::shared_ptr<View> paint = View::make(Rect { 0, 0, 1024, 768 });
    AffineTransform penPanelTransform;
    std::vector<std::string> alerts;
    bool noHomeButton() const override { return noHome; }
    bool iPhoneX() const override { return tallPhone; }
    bool iPhone5() const override { return true; }
    bool specialAccess() const override { return special; }
    bool isPortrait() const override { return portrait; }
    // Root and main view are one object here. The paint view is separate, of the same size, and is
    // not added to the root by this class.
    View* rootView() override { return root.get(); }
    View* mainView() override { return root.get(); }
    View* paintView() override { return paint.get(); }
    void sendPaintViewToBack() override { say("sendPaintViewToBack"); }
    void setPenPanelTransform(const AffineTransform& t) override { penPanelTransform = t; }
    // Only the vertical shift depends on the argument: 400 when lower, otherwise 290. The shift to
    // the left is 275 in both cases.
    AffineTransform phoneSphereTransform(bool lower) const override
    {
        return AffineTransform::makeTranslation(-275, lower ? 400 : 290);
    }
    // Logs the portrait shift alone, cut to whole numbers; the view and the other point are
    // ignored.
    void registerPLView(const std::shared_ptr<View>&, Point, Point portraitShift) override
    {
        say("registerPLView " + std::to_string(int(portraitShift.x)) + " " + std::to_string(int(portraitShift.y)));
    }
    void unregisterPLView(View*) override { say("unregisterPLView"); }
    // Titles go into a list of their own and the message text is dropped, so the log does not show
    // when an alert came among the other calls.
    void showAlert(const std::string& title, const std::string&) override { alerts.push_back(title); }
    void showRotateHint() override { say("showRotateHint"); }
    void perhapsExplainEgg() override { say("perhapsExplainEgg"); }
    void explainLocal() override { say("explainLocal"); }
    void presetViewToFront() override { say("presetViewToFront"); }
    void gridOn() override { say("gridOn"); }
    void gridOff() override { say("gridOff"); }
    void brushMenuUpdate() override { say("brushMenu.update"); }
    int brushMenuRedisplays { 0 };
    // Counted and not logged, so the number of redraws of the brush menu does not change the order
    // seen in the log.
    void brushMenuNeedsDisplay() override { ++brushMenuRedisplays; }
    void presetsBrush(int slot) override { say("presets.brush " + std::to_string(slot)); }
    void presetsLayer(int layer) override { say("presets.layer " + std::to_string(layer)); }
    void presetsEraser(bool on) override { say(std::string("presets.eraser ") + (on ? "YES" : "NO")); }

private:
    void say(const std::string& line) { m_log.push_back(line); }
    Log& m_log;
    bool m_phone;
};

// The tool column's part: four variant buttons in a row, the disc button after them.
inline void buildToolRow(ModeControls& controls, View* parent)
{
    std::array<Rect, 4> frames;
    // Buttons 44 wide with gaps of 8 make a step of 52: the variants start at 8, 60, 112 and 164
    // and the disc button at 216. Its right edge is 260, which with a last gap of 8 fills the 268
    // wide tools view.
    for (int v = 0; v < 4; ++v)
        frames[size_t(v)] = Rect { 8.0 + 52 * v, 8, 44, 44 };
    controls.buildToolButtons(parent, frames, { 216, 8, 44, 44 });
}

// Mode controls over the recording engine and host, on a virtual clock, with
// the user defaults in memory.
class ModeControlsTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        // The base class goes first. A fixture that overrides SetUp again has to call this one, or
        // it runs without the bundle folder and the fresh defaults.
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    }
    // The controls as the main screen builds them at start-up.
    void build(bool phone = false)
    {
        // May be called again within one test, for example to go from tablet to phone. Host and
        // controls are then replaced, while the engine, the tools view and the defaults keep what
        // the first half left in them. References into the old controls are no longer valid.
        host = std::make_unique<RecordingModeHost>(log, phone);
        controls = std::make_unique<ModeControls>(engine, *host);
        // Set before the build calls, because restoreFromRosette(), adjustUI() and enableSphere()
        // skip their callbacks while the pointer is null.
        engine.controls = controls.get();
        host->controls = controls.get();
        controls->buildGroupButtons();
        controls->buildRosettePanel();
        controls->start();
        buildToolRow(*controls, tools.get());
        // Start-up writes lines of its own; dropping them means a test counts only what it causes
        // itself.
        log.clear();
    }
    // Needs build() to have run and a position from 0 up to kGroupButtonCount - 1. It takes a
    // position in the row, not a group number; positionOfGroup() converts.
    Button& groupAt(int position) { return *controls->groupButton(position); }

    // Comes before the engine, whose initializer binds to it by reference. In the same way host
    // stands before controls, so that the controls are destroyed first.
    Log log;
    RecordingModeEngine engine { log };
    std::unique_ptr<RecordingModeHost> host;
    std::unique_ptr<ModeControls> controls;
    std::shared_ptr<View> tools = View::make(Rect { 0, 0, 268, 60 });
};

} // namespace rodozidi::test
