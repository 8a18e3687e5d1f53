/*
 * Joins a turning solid with two rows of picture buttons, one for the solid and one for the family
 * of axes, and a button that starts the rotation. Both layouts go through build, which creates the
 * demo and its buttons, and then give the demo its first solid and render it. After that each
 * handler changes one setting of the shared platView and, where the picture changes at once,
 * renders again. The handlers use platView without a null check, so they need a built page;
 * cleanup does not.
 */
#include "book/Page_Axes.h"

#include "book/SolidPageParts.h"
#include "book/gl/AxesDemo.h"
#include "platform/Button.h"
#include "platform/DeviceInfo.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

namespace {

constexpr const char* kPicture = "PlatTexture.jpg";

} // namespace

const std::vector<Page_Axes::Choice>& Page_Axes::solidChoices()
{
    static const std::vector<Choice> table = {
        { "Plat1.png", AxesSolids::Tetrahedron, 550, 0 }, { "Plat2.png", AxesSolids::Cube, 640, 54 },
        { "Plat3.png", AxesSolids::Octahedron, 730, 108 }, { "Plat4.png", AxesSolids::Icosahedron, 820, 162 },
        { "Plat5.png", AxesSolids::Dodecahedron, 910, 216 },
    };
    return table;
}

const std::vector<Page_Axes::Choice>& Page_Axes::familyChoices()
{
    static const std::vector<Choice> table = {
        { "AxisFace.png", AxesSolids::FaceAxes, 730, 108 },
        { "AxisEdge.png", AxesSolids::EdgeAxes, 820, 162 },
        { "AxisVert.png", AxesSolids::VertexAxes, 910, 216 },
    };
    return table;
}

std::string Page_Axes::headLine() const { return localized("Math_P5_Head"); }

// Lays out either device from the same tables: on the tablet the cube's button stands at x 640 +
// off, on the phone at 54. The caller must still call setType afterwards, since build chooses only
// the axes.
void Page_Axes::build(View& container, const Rect& holderFrame, double side, bool phone, int off)
{
    auto holder = SolidPageParts::addHolder(container, holderFrame);
    platView = View::make<AxesDemo>(Rect { 0, 0, side, side },
                                    AxesDemo::isOldDevice(DeviceInfo::load().hardwareIdentifier, iPad));
    SolidPageParts::prepareDemo(*platView);
    holder->addSubview(platView);

    butsize = phone ? 50 : 80;
    buttons.clear();
    for (const Choice& c : solidChoices()) {
        // The tag is the place in solidChoices, which selectBut looks up again to find the solid.
        const int tag = static_cast<int>(buttons.size());
        buttons.push_back(qilaButton(container, phone ? c.phoneX : c.tabletX + off, phone ? 320 : 510, c.image, tag));
    }
    buttons2.clear();
    for (const Choice& c : familyChoices())
        buttons2.push_back(qilaButton(container, phone ? c.phoneX : c.tabletX + off, phone ? 380 : 600, c.image, c.value));

    rotateButton = Button::create();
    rotateButton->opaque = true;
    rotateButton->setImage(Image::named("RotateSolid.png"), ControlState::Normal);
    rotateButton->showsTouchWhenHighlighted = true;
    rotateButton->setFrame(phone ? Rect { 0, 380, 60, 60 } : Rect { 550.0 + off, 600, 80, 80 });
    container.addSubview(rotateButton);

    // Selecting a button in code only marks it. The marks must agree with the face axes set below
    // and with the cube that both layouts pass to setType.
    buttons[1]->setSelected(true);  // the cube
    buttons2[0]->setSelected(true); // its face axes
    platView->setAxtype(AxesSolids::FaceAxes);
    for (const auto& b : buttons)
        b->addTarget(this, &Page_Axes::selectBut, ControlEvent::TouchUpInside);
    for (const auto& b : buttons2)
        b->addTarget(this, &Page_Axes::selectBut2, ControlEvent::TouchUpInside);
    rotateButton->addTarget(this, &Page_Axes::triggerRotation, ControlEvent::TouchUpInside);
    pos();
}

void Page_Axes::buildView()
{
    Page::buildView();
    const int off = zoll11 ? 45 : 0;
    build(*this, { 550.0 + off, 30, 450, 450 }, 450, false, off);
    addText(localized("Math_P5_T1"), { 540.0 + off, 680 });
    platView->setType(AxesSolids::Cube, kPicture);
    platView->render();
}

void Page_Axes::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    build(*action, { 0, 0, 320, 320 }, 320, true, 0);
    addText(localized("Math_P5_T1"), { 0, 436 }, 12, *action);
    platView->setType(AxesSolids::Cube, kPicture);
    platView->render();
}

void Page_Axes::selectBut(Button* button)
{
    // The tag is used as an index into the table, so a null button or a tag outside 0 to 4 is
    // turned away first.
    if (!button || button->tag < 0 || button->tag >= static_cast<int>(solidChoices().size()))
        return;
    SolidPageParts::selectOnly(buttons, button);
    // The family and the orientation stay as they are.
    platView->setType(solidChoices()[static_cast<size_t>(button->tag)].value, kPicture);
    platView->render();
}

void Page_Axes::selectBut2(Button* button)
{
    if (!button)
        return;
    SolidPageParts::selectOnly(buttons2, button);
    platView->setAxes(button->tag);
    platView->render();
}

void Page_Axes::triggerRotation()
{
    platView->triggerRotation();
}

// Puts the demo back to its starting position: value 0, fresh geometry, then a redraw that shows
// both. build calls it last, once the demo has its axes.
void Page_Axes::pos()
{
    platView->setVal(0);
    platView->initGeometry();
    platView->render();
}

void Page_Axes::cleanup()
{
    // A page that was never built has no demo to shut down.
    if (!platView)
        return;
    platView->setDamp(0);
    platView->shutdown();
}

} // namespace rodozidi
