/*
 * Sets up a view of a foldable solid with five picture buttons and a fold slider. One build method
 * serves tablet and phone, chosen by a flag; its callers then add the text and load the first
 * solid. Afterwards selectBut changes the solid and pos the fold value, both rendering platView,
 * which must exist before either runs.
 */
#include "book/Page_SymP3D.h"

#include "book/SolidPageParts.h"
#include "book/gl/Sym3D.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"

namespace rodozidi {

namespace {

constexpr const char* kPicture = "PlatTexture.jpg";

} // namespace

const std::vector<Page_SymP3D::Choice>& Page_SymP3D::choices()
{
    static const std::vector<Choice> table = {
        { "Plat1.png", HingedNets::Tetrahedron, 550, 0 }, { "Plat2.png", HingedNets::Cube, 640, 64 },
        { "Plat3.png", HingedNets::Octahedron, 730, 128 }, { "Plat4.png", HingedNets::Icosahedron, 820, 192 },
        { "Plat5.png", HingedNets::Dodecahedron, 910, 256 },
    };
    return table;
}

std::string Page_SymP3D::headLine() const { return localized("Math_P4_Head"); }

void Page_SymP3D::build(View& container, const Rect& holderFrame, double side, bool phone, int off)
{
    auto holder = SolidPageParts::addHolder(container, holderFrame);
    platView = View::make<Sym3D>(Rect { 0, 0, side, side });
    SolidPageParts::prepareDemo(*platView);
    holder->addSubview(platView);

    // Set before the loop, as qilaButton takes no size: 80 in steps of 90 on the tablet, 60 in
    // steps of 64 on the phone.
    butsize = phone ? 60 : 80;
    buttons.clear();
    for (int tag = 0; tag < static_cast<int>(choices().size()); ++tag) {
        const Choice& c = choices()[static_cast<size_t>(tag)];
        auto b = qilaButton(container, phone ? c.phoneX : c.tabletX + off, phone ? 358 : 560, c.image, tag);
        b->addTarget(this, &Page_SymP3D::selectBut, ControlEvent::TouchUpInside);
        buttons.push_back(b);
    }
    // Has to agree with the solid that both callers pass to setType after build returns.
    buttons[1]->setSelected(true); // the cube

    sli = createSliderAt(phone ? Rect { 0, 325, 320, 20 } : Rect { 550.0 + off, 510, 450, 20 }, container);
    sli->setValue(-1);
    sli->addTarget(this, &Page_SymP3D::pos, ControlEvent::ValueChanged);
    // Needs platView, sli and its -1 in place: the view gets fold value 0.
    pos();
}

void Page_SymP3D::buildView()
{
    Page::buildView();
    const int off = zoll11 ? 45 : 0;
    build(*this, { 550.0 + off, 30, 450, 450 }, 450, false, off);
    addText(localized("Math_P4_T1"), { 540.0 + off, 660 });
    platView->setType(HingedNets::Cube, kPicture);
    platView->render();
}

void Page_SymP3D::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    build(*action, { 0, 0, 320, 320 }, 320, true, 0);
    addText(localized("Math_P4_T1"), { 0, 425 }, 12, *action);
    platView->setType(HingedNets::Cube, kPicture);
    platView->render();
}

void Page_SymP3D::selectBut(Button* button)
{
    // Keeps the index into choices() in range; other tags change nothing.
    if (!button || button->tag < 0 || button->tag >= static_cast<int>(choices().size()))
        return;
    SolidPageParts::selectOnly(buttons, button);
    // Fold value and orientation stay as they are.
    platView->setType(choices()[static_cast<size_t>(button->tag)].type, kPicture);
    platView->render();
}

void Page_SymP3D::pos()
{
    // The middle of the slider, 0, gives 0.5; -1 gives 0 and 1 gives 1.
    platView->setVal(0.5f * (sli->value() + 1));
    platView->initGeometry();
    platView->render();
}

void Page_SymP3D::cleanup()
{
    if (!platView)
        return;
    platView->setDamp(0);
    platView->shutdown();
}

} // namespace rodozidi
