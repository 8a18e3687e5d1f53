// The sphere button, the panel of solids and the tablet's panel animations.
// The phone's layout is in SphereModePhone.cpp, the egg in SphereModeEgg.cpp.
#include "modes/SphereMode.h"

#include "modes/GeometryButtons.h"
#include "modes/ModeControls.h"
#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "modes/ModeWidgets.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "pen/MyControls.h"

#include <algorithm>

namespace rodozidi {

namespace W = ModeWidgets;

namespace {

// Button alphas: 0.7 for a usable sphere or egg button, 0.3 for a disabled sphere button, 0.5 for
// panel rows that are not the chosen one and for a freshly made egg button.
constexpr double kAvailable = 0.7;
constexpr double kUnavailable = 0.3;
constexpr double kRowOther = 0.5;

} // namespace

// The index is the row's place in the panel and the number the setSphere and setEgg commands pass,
// so the order must stay in step with them and with choiceForGroup. Groups 9 and 10 each stand in
// two rows with different solids, so a group alone does not name a row.
const std::array<SphereMode::SolidRow, 8> SphereMode::kRows { {
    { "SpSymM222.png", 3, 13 },
    { "SpSym332.png", 1, 9 },
    { "SpSymM332.png", 1, 10 },
    { "SpSym3M2.png", 1, 11 },
    { "SpSym432.png", 0, 9 },
    { "SpSymM432.png", 0, 10 },
    { "SpSym532.png", 2, 15 },
    { "SpSymM532.png", 2, 16 },
} };

SphereMode::Choice SphereMode::choiceForGroup(int group)
{
    // Where two rows share a group, this picks the one with solid 0: group 9 opens row 4, not row
    // 1, and group 10 opens row 5, not row 2. A group outside the table also gets row 5, so
    // callers need matched to tell it from group 10.
    switch (group) {
    case 11: return { 3, true };
    case 9: return { 4, true };
    case 10: return { 5, true };
    case 15: return { 6, true };
    case 16: return { 7, true };
    case 13: return { 0, true };
    default: return { 5, false };
    }
}

int SphereMode::rowForGroupAndType(int group, int sphereType)
{
    // Both values must agree: group 10 with solid 1 gives row 2, with solid 0 row 5, and with
    // solid 2 gives -1.
    for (int row = 0; row < 8; ++row)
        if (kRows[size_t(row)].group == group && kRows[size_t(row)].sphereType == sphereType)
            return row;
    return -1;
}

SphereMode::SphereMode(ModeControls& controls, ModeEngine& engine, ModeHost& host)
    : m_controls(controls)
    , m_engine(engine)
    , m_host(host)
    , m_alive(std::make_shared<SphereMode*>(this))
{
}

// Dropping the strong reference makes the weak copy held by panelOff's completion fail to lock, so
// a late completion does not touch a destroyed object.
SphereMode::~SphereMode() { m_alive.reset(); }

bool SphereMode::blocked() const { return m_engine.blocked(); }
bool SphereMode::phone() const { return m_host.isPhone(); }
bool SphereMode::sphereSelected() const { return m_sphereButton && m_sphereButton->isSelected(); }
bool SphereMode::eggSelected() const { return m_eggButton && m_eggButton->isSelected(); }

std::shared_ptr<Button> SphereMode::sphereGroupButton(int row) const
{
    return row >= 0 && row < 8 ? m_rows[size_t(row)] : nullptr;
}

std::shared_ptr<Button> SphereMode::groupSwitchFor(int group) const
{
    // The result can be null; setSphereWithType then just highlights one button fewer.
    return m_controls.groupButton(positionOfGroup(group));
}

void SphereMode::resetRows()
{
    // Rows are null until buildSphereGroupButtons has run, so the commands work without a panel.
    for (const auto& row : m_rows)
        if (row) {
            row->setAlpha(kRowOther);
            row->setSelected(false);
        }
}

void SphereMode::setRowAlphas(double alpha)
{
    // Only the alpha changes here; the selected state of a row survives until resetRows.
    for (const auto& row : m_rows)
        if (row)
            row->setAlpha(alpha);
}

// ---------------------------------------------------------------- building

std::shared_ptr<Button> SphereMode::makeSphereButton(View* parent, const Rect& frame, const std::string& image,
                                                     const std::string& selectedImage)
{
    m_sphereButton = W::imageButton(image, frame, parent);
    m_sphereButton->setImage(Image::named(selectedImage), ControlState::Selected);
    m_sphereButton->addAction([this](Control&) { sphere(); }, ControlEvent::TouchUpInside);
    return m_sphereButton;
}

void SphereMode::adoptColumnButtons(std::shared_ptr<Button> sphere, std::shared_ptr<Button> egg,
                                    std::shared_ptr<Button> eggGrid)
{
    // Only the pointers are taken and no actions are added, so a tap is not handled twice. The
    // code that uses these buttons tests for null first.
    m_sphereButton = std::move(sphere);
    m_eggButton = std::move(egg);
    m_eggGridButton = std::move(eggGrid);
}

std::shared_ptr<Button> SphereMode::makeEggButton(View* parent, const Rect& frame)
{
    if (!m_host.eggFeature())
        return nullptr;
    m_eggButton = W::imageButton("EggButton.png", frame, parent);
    m_eggButton->setImage(Image::named("EggButtonB.png"), ControlState::Selected);
    m_eggButton->setAlpha(kRowOther);
    m_eggButton->addAction([this](Control&) { egg(); }, ControlEvent::TouchUpInside);
    return m_eggButton;
}

std::shared_ptr<Button> SphereMode::makeEggGridButton(View* parent, const Rect& frame)
{
    if (!m_host.eggFeature() || phone())
        return nullptr;
    m_eggGridButton = W::imageButton("EggGrid.png", frame, parent);
    // The density button stays invisible until the egg is selected; egg and the loading form of
    // showSphereView raise it to 1.
    m_eggGridButton->setAlpha(0);
    m_eggGridButton->addAction([this](Control&) { eggGrid(); }, ControlEvent::TouchUpInside);
    return m_eggGridButton;
}

void SphereMode::buildSphereGroupButtons(View* container)
{
    const bool onPhone = phone();
    const double side = onPhone ? 45 : 55;
    for (int row = 0; row < 8; ++row) {
        const int column = row % 4;
        // Two lines of four. Row 5 is column 1 of the second line: x 60, y 55 on the phone, x 75,
        // y 70 on the tablet.
        const Rect frame = onPhone ? Rect { 10.0 + 50 * column, row < 4 ? 5.0 : 55.0, side, side }
                                   : Rect { 10.0 + 65 * column, row < 4 ? 10.0 : 70.0, side, side };
        auto button = std::make_shared<Button>(frame, ButtonType::Custom);
        const Image picture = Image::named(kRows[size_t(row)].image);
        // One picture serves all three states, so a selected row differs from the others only by
        // its alpha.
        for (ControlStates state : { ControlState::Normal, ControlState::Highlighted, ControlState::Selected })
            button->setBackgroundImage(picture, state);
        button->setAlpha(0);
        // The phone keeps the panel out of its box until a solid is shown.
        if (onPhone)
            button->setTransform(AffineTransform::makeTranslation(400, 0));
        button->addAction([this, row](Control&) { panelCommand(row); }, ControlEvent::TouchUpInside);
        W::addTo(button, container);
        m_rows[size_t(row)] = button;
    }
    // The panel does not own its container; activateSpheres locks this to put the rows back, and
    // with a null container it stays empty.
    m_rowContainer = container ? container->weak_from_this() : std::weak_ptr<View> {};
}

void SphereMode::buildEggChoiceButtons(View* container)
{
    static constexpr std::array<const char*, 9> kImages { "EggM222.png", "Egg332.png", "EggM332.png",
                                                          "Egg3M2.png",  "Egg432.png", "EggM432.png",
                                                          "Egg532.png",  "EggM532.png", "EggM532.png" };
    const bool onPhone = phone();
    const int count = onPhone ? 8 : 9;
    for (int i = 0; i < count; ++i) {
        const int column = i % 4;
        Rect frame;
        // The tablet's lower line holds five buttons, so it is spaced by 50 and not by 65: the
        // fifth falls in the middle branch at x 10, then come 60, 110, 160 and 210.
        if (onPhone)
            frame = { 10.0 + 50 * column, i < 4 ? 5.0 : 55.0, 45, 45 };
        else if (i < 5)
            frame = { 10.0 + 65 * column, i < 4 ? 10.0 : 70.0, 55, 55 };
        else
            frame = { 60.0 + 50 * (i - 5), 70, 55, 55 };
        auto button = std::make_shared<Button>(frame, ButtonType::Custom);
        const Image picture = Image::named(kImages[size_t(i)]);
        for (ControlStates state : { ControlState::Normal, ControlState::Highlighted, ControlState::Selected })
            button->setBackgroundImage(picture, state);
        // The ninth is a second eighth (setEgg11 picks the eighth row's solid).
        const int row = std::min(i, 7);
        button->addAction([this, row](Control&) { eggTwin(row); }, ControlEvent::TouchUpInside);
        // Made in the container, then taken out: the egg list is never the shown one.
        W::addTo(button, container);
        button->removeFromSuperview();
        m_eggChoices[size_t(i)] = button;
    }
    activateEggs();
}

int SphereMode::eggChoiceCount() const
{
    // Gives 0 before the buttons are built, then 8 on the phone and 9 on the tablet.
    return int(std::count_if(m_eggChoices.begin(), m_eggChoices.end(), [](const auto& b) { return b != nullptr; }));
}

std::shared_ptr<Button> SphereMode::eggChoiceButton(int index) const
{
    return index >= 0 && index < 9 ? m_eggChoices[size_t(index)] : nullptr;
}

// ---------------------------------------------------------------- availability

void SphereMode::disableSphere()
{
    if (!m_sphereButton)
        return;
    m_sphereButton->setAlpha(kUnavailable);
    m_sphereButton->setEnabled(false);
}

void SphereMode::enableSphere()
{
    if (!m_sphereButton)
        return;
    // Design mode overrides the request: asking to enable then dims and disables the sphere
    // button, and the egg button is left as it is.
    if (UserDefaults::standard().boolForKey("design"))
        return disableSphere();
    for (Button* button : { m_sphereButton.get(), m_eggButton.get() })
        if (button) {
            button->setAlpha(kAvailable);
            button->setEnabled(true);
        }
}

// ---------------------------------------------------------------- panel commands

void SphereMode::panelCommand(int row)
{
    if (row < 0 || row > 7)
        return;
    const SolidRow& r = kRows[size_t(row)];
    // The row's button may still be null; the solid and group are set all the same, and only the
    // highlight is missing.
    setSphereWithType(r.sphereType, r.group, m_rows[size_t(row)].get(), groupSwitchFor(r.group).get());
}

void SphereMode::eggTwin(int row)
{
    // There is no range test as in panelCommand: the index comes from the fixed setEgg numbers,
    // from a value capped at 7 or from choiceForGroup, all within 0 to 7.
    const SolidRow& r = kRows[size_t(row)];
    setSphereWithType(r.sphereType, r.group, nullptr, groupSwitchFor(r.group).get());
}

void SphereMode::setSphereWithType(int type, int group, Button* button, Button* groupSwitch)
{
    if (blocked())
        return;
    // Clearing comes before highlighting, as it would otherwise wipe the marks just set on the
    // chosen row and its group button.
    resetRows();
    m_controls.hideButtons();
    for (Button* chosen : { button, groupSwitch })
        if (chosen) {
            chosen->setAlpha(1.0);
            chosen->setSelected(true);
        }
    // The old solid, group and variant are each read before being overwritten; the choice of
    // redraw below depends on comparing them.
    const int oldType = m_engine.sphereType();
    m_engine.setSphereType(type);
    m_engine.initGeometry();
    const int oldGroup = m_engine.group();
    const int oldVariant = m_engine.colorVar();
    m_engine.setColorVar(0);
    // A changed variant rebuilds the group even when it stays the same.
    if (oldVariant != 0)
        m_engine.setGroupForced(group);
    else
        m_engine.setGroup(group);
    // Going from row 4 to row 5 changes the group from 9 to 10 and redraws. Going from row 4 to
    // row 1 in variant 0 keeps group 9 and changes only the solid from 0 to 1, so a new layout is
    // enough. Choosing the same row again in variant 0 does neither.
    if (oldGroup != group || oldVariant != 0)
        m_engine.redrawIfNotDesignMode();
    else if (type != oldType)
        m_engine.relayout();
    // The pen state holds its own copy of the group, which sphere reads when it leaves the
    // hyperbolic mode, so it has to follow the engine.
    if (MyControls* pen = m_host.penState())
        pen->selectedGroup = group;
    UserDefaults& defaults = UserDefaults::standard();
    // The hint waits for the second launch or later and stops once didRotate is set.
    if (!defaults.boolForKey("didRotate") && defaults.integerForKey("numberOfProLaunches") > 1)
        m_host.showRotateHint();
}

void SphereMode::setSphereWithTypeCold(int type, int group)
{
    // This form sets neither the group nor the variant in the engine; it uses the group only to
    // find the row. With solid 4, which no row has, the rows are reset but the panel is not
    // opened.
    resetRows();
    m_controls.hideButtons();
    m_engine.setSphereType(type);
    m_engine.initGeometry();
    if (const int row = rowForGroupAndType(group, type); row >= 0)
        sphereOn(row);
}

// ---------------------------------------------------------------- tablet panel animations

void SphereMode::sphereOn(int row)
{
    // The phone rearranges its box in prepareiPhoneForSphere instead.
    if (phone())
        return;
    m_controls.hideColorVariations();
    m_controls.disableDesignMode();
    animate(kPanelDuration, [&] {
        for (int p = 0; p < kGroupButtonCount; ++p)
            if (auto button = m_controls.groupButton(p))
                button->setAlpha(0);
        // The variants are pushed 300 to the right and not removed, so panelOff needs only the
        // identity transform to bring them back.
        for (int v = 0; v < 4; ++v)
            if (auto button = m_controls.variantButton(v))
                button->setTransform(AffineTransform::makeTranslation(300, 0));
        // All rows go to half alpha first; in the other order the chosen one would lose its full
        // alpha.
        setRowAlphas(kRowOther);
        if (auto chosen = sphereGroupButton(row))
            chosen->setAlpha(1.0);
        m_host.adjustUI();
    });
}

// The two differ only in whether the engine lays out again once the animation has ended; the weak
// form leaves that to its caller.
void SphereMode::sphereOff() { panelOff(true); }
void SphereMode::weakSphereOff() { panelOff(false); }

void SphereMode::panelOff(bool relayoutAfter)
{
    if (phone())
        return;
    m_controls.showColorVariations();
    m_controls.enableDesignMode();
    animate(kPanelDuration, [&] {
        // The group buttons come back as the lattice filters allow them.
        m_controls.adjustAlphaForiPhone();
        for (int v = 0; v < 4; ++v)
            if (auto button = m_controls.variantButton(v))
                button->setTransform(AffineTransform::identity());
        setRowAlphas(0);
        // The completion can run after this object is gone, so it holds a weak reference and
        // reaches the engine only if the lock succeeds.
        m_host.adjustUI();
    }, [alive = std::weak_ptr<SphereMode*>(m_alive), relayoutAfter](bool) {
        if (auto self = alive.lock(); self && relayoutAfter)
            (*self)->m_engine.relayout();
    });
}

// ---------------------------------------------------------------- on and off

void SphereMode::clearEggSelection()
{
    // This clears the egg's button and m_eggActive but leaves m_reallyEgg and the host's copy
    // alone; those change through setReallyEgg.
    if (m_eggButton)
        m_eggButton->setSelected(false);
    m_eggActive = false;
    if (m_eggGridButton)
        m_eggGridButton->setAlpha(0);
}

void SphereMode::clearViewModes()
{
    if (m_sphereButton)
        m_sphereButton->setSelected(false);
    clearEggSelection();
}

void SphereMode::turnOffSphere()
{
    // The solid's state is cleared before the panel animates away. On the phone sphereOff returns
    // at once, so phoneSphereOff has to do the layout and restore the box itself.
    leaveSolid();
    sphereOff();
}

void SphereMode::weakTurnOffSphere()
{
    leaveSolid();
    weakSphereOff();
}

void SphereMode::leaveSolid()
{
    // Drops the solid in the engine as well as in the flags and buttons, so the next tap on the
    // sphere button switches on again.
    m_engine.setShowSphere(false);
    clearViewModes();
    m_engine.stopAnimation();
    m_sphereActive = false;
}

void SphereMode::activateSpheres()
{
    // The rows are put back only if the container still exists, while the egg flag is cleared in
    // either case.
    if (auto container = m_rowContainer.lock())
        for (const auto& row : m_rows)
            if (row)
                container->addSubview(row);
    setReallyEgg(false);
}

void SphereMode::sphere()
{
    // Nothing of the egg or geometry mode changes while the engine is busy.
    if (blocked())
        return;
    activateEggs();
    m_controls.geometryButtons().turnOffGeo();
    clearEggSelection();
    // The hyperbolic mode is left completely, disc off and ordinary groups back, before a solid is
    // chosen. The variants are then fitted to the pen's group, or to the engine's group when there
    // is no pen state.
    if (auto hyperbolic = m_controls.hyperbolicButton(); hyperbolic && hyperbolic->isSelected()) {
        hyperbolic->setSelected(false);
        m_controls.showNonHyperbolicGroups();
        m_controls.enableHyperbolic();
        m_engine.showDisc(false);
        m_controls.var(0);
        const MyControls* pen = m_host.penState();
        m_controls.adjustColorVariations(pen ? pen->selectedGroup : m_engine.group());
    }
    // This must come before showSphereView: it clears m_reallyEgg, which phoneSphereOn tests to
    // choose between a panel command and an egg twin.
    activateSpheres();
    showSphereView();
}

void SphereMode::showSphereView()
{
    // Group 20 gets no solid; returning here leaves the sphere flag and the button's selection
    // unchanged.
    if (m_engine.group() == 20)
        return;
    // The alert only informs; the switch goes on after it.
    if (const MyControls* pen = m_host.penState(); pen && pen->numberSymColors > 1)
        m_host.showAlert(localized("NoSphereTitle"), localized("NoSphereText"));
    if (phone())
        return showSphereViewiPhone();
    // Read before panelCommand, which sets the variant to 0 and would hide that another one was in
    // use.
    const int oldVariant = m_engine.colorVar();
    if (m_sphereActive) {
        turnOffSphere();
    } else {
        m_engine.setShowSphere(true);
        if (m_sphereButton)
            m_sphereButton->setSelected(true);
        if (m_eggGridButton)
            m_eggGridButton->setAlpha(0);
        m_engine.initGeometry();
        m_host.sendPaintViewToBack();
        m_sphereActive = true;
        const Choice choice = choiceForGroup(m_engine.group());
        panelCommand(choice.row);
        sphereOn(choice.row);
        // Rendering starts only if the drawing already suited the solid: its group has one, its
        // variant was 0 and it has strokes. From group 9 that can hold; a group outside the table
        // is moved to group 10 by row 5, and nothing is rendered here.
        if (choice.matched && oldVariant == 0 && m_engine.numbStrokes() > 0)
            m_engine.startRendering();
    }
    if (m_sphereButton)
        m_sphereButton->setNeedsDisplay();
}

void SphereMode::showSphereView(int type, int group)
{
    m_engine.setShowSphere(true);
    // m_reallyEgg must already hold the drawing's value, as this form only reads it.
    if (m_reallyEgg) {
        if (m_eggButton)
            m_eggButton->setSelected(true);
        m_eggActive = true;
        // A solid on the egg selects both buttons, while solid 4 with the egg selects just the egg
        // button.
        if (m_sphereButton && type != 4)
            m_sphereButton->setSelected(true);
    } else {
        if (m_eggButton)
            m_eggButton->setSelected(false);
        m_eggActive = false;
        if (m_sphereButton)
            m_sphereButton->setSelected(true);
    }
    // Runs after the branches above, since it reads the egg button's new selection.
    if (m_eggGridButton)
        m_eggGridButton->setAlpha(eggSelected() ? 1.0 : 0.0);
    // The plane pattern on the egg is no solid.
    m_sphereActive = type != 4;
    m_engine.setSphereType(type);
    m_engine.initGeometry();
    setSphereWithTypeCold(type, group);
}

void SphereMode::rosetteCoversEggButtons(bool covered)
{
    if (m_eggButton)
        m_eggButton->setAlpha(covered ? 0.0 : 1.0);
    // Uncovering restores the density button only if the egg is selected, so it does not appear on
    // its own.
    if (m_eggGridButton)
        m_eggGridButton->setAlpha(covered ? 0.0 : (eggSelected() ? 1.0 : 0.0));
}

} // namespace rodozidi
