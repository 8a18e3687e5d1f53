/*
 * Builds a book page around one foldable solid view and the controls that drive it. The tablet and
 * phone builds share the same helpers and differ in container, sizes and positions. A picture
 * button changes solid and picture through selectBut, the slider changes the fold through pos, and
 * both end in a render of platView. buildDemo has to run first, because the slider setup and
 * showFirstSolid use platView unchecked.
 */
#include "book/Page_Platonic.h"

#include "book/SolidPageParts.h"
#include "book/gl/PlatonicView.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"

namespace rodozidi {

const std::vector<Page_Platonic::Choice>& Page_Platonic::choices()
{
    static const std::vector<Choice> table = {
        { "PlatTextureCube1.jpg", FoldingNets::Cube },       { "PlatTextureCube2.jpg", FoldingNets::Cube },
        { "PlatTextureCube3.jpg", FoldingNets::Cube },       { "PlatTextureIco.jpg", FoldingNets::Icosahedron },
        { "PlatTextureIco2.jpg", FoldingNets::Icosahedron }, { "PlatTextureIco4.jpg", FoldingNets::Icosahedron },
    };
    return table;
}

std::string Page_Platonic::headLine() const { return localized("Math_P6_Head"); }

void Page_Platonic::buildDemo(View& container, const Rect& holderFrame, double side)
{
    auto holder = SolidPageParts::addHolder(container, holderFrame);
    platView = View::make<PlatonicView>(Rect { 0, 0, side, side });
    SolidPageParts::prepareDemo(*platView);
    holder->addSubview(platView);
}

void Page_Platonic::addButtons(View& container, const int (&x)[6], int y)
{
    buttons.clear();
    for (int tag = 0; tag < 6; ++tag) {
        auto b = qilaButton(container, x[tag], y, choices()[static_cast<size_t>(tag)].image, tag);
        b->addTarget(this, &Page_Platonic::selectBut, ControlEvent::TouchUpInside);
        buttons.push_back(b);
    }
    // Marks the cube picture that showFirstSolid puts into the view; the two have to name the same
    // choice.
    buttons[0]->setSelected(true);
}

void Page_Platonic::addSlider(View& container, const Rect& frame)
{
    sli = createSliderAt(frame, container);
    sli->setValue(-1);
    sli->addTarget(this, &Page_Platonic::pos, ControlEvent::ValueChanged);
    // Called directly so that the view starts from the slider's -1, which is fold value 0.
    pos();
}

void Page_Platonic::showFirstSolid()
{
    platView->setType(FoldingNets::Cube, choices()[0].image);
    platView->render();
}

void Page_Platonic::buildView()
{
    Page::buildView();
    const int o = zoll11 ? 45 : 0;
    buildDemo(*this, { 550.0 + o, 30, 450, 450 }, 450);
    // qilaButton takes no size argument, so butsize has to be set before addButtons runs.
    butsize = 60;
    addText(localized("Math_P6_T2"), { 540.0 + o, 550 });
    addText(localized("Math_P6_T3"), { 790.0 + o, 550 });
    const int x[6] = { 550 + o, 620 + o, 690 + o, 800 + o, 870 + o, 940 + o };
    addButtons(*this, x, 590);
    addSlider(*this, { 550.0 + o, 510, 450, 20 });
    addText(localized("Math_P6_T1"), { 540.0 + o, 670 });
    showFirstSolid();
}

void Page_Platonic::buildViewiPhone()
{
    Page::buildViewiPhone();
    action->setBackgroundColor(Color::black());
    buildDemo(*action, { 0, 0, 320, 320 }, 320);
    butsize = 45;
    const int x[6] = { 0, 50, 100, 170, 220, 270 };
    addButtons(*action, x, 370);
    addSlider(*action, { 0, 330, 320, 20 });
    addText(localized("Math_P6_T1"), { 0, 425 }, 12, *action);
    showFirstSolid();
}

void Page_Platonic::selectBut(Button* button)
{
    // The tag indexes choices() unchecked below, so a null button or a tag outside 0 to 5 leaves
    // page and view as they were.
    if (!button || button->tag < 0 || button->tag >= static_cast<int>(choices().size()))
        return;
    SolidPageParts::selectOnly(buttons, button);
    const Choice& c = choices()[static_cast<size_t>(button->tag)];
    platView->setType(c.solid, c.image);
    platView->render();
}

void Page_Platonic::pos()
{
    // Maps -1 .. 1 to 0 .. 1: a slider at 0.5 gives 0.5 * 1.5 = 0.75.
    platView->val = 0.5f * (sli->value() + 1);
    platView->initGeometry();
    platView->render();
}

void Page_Platonic::cleanup()
{
    // A page that has not been built has no view to stop.
    if (!platView)
        return;
    platView->active = false;
    platView->spin.damp = 0;
    platView->shutdown();
}

} // namespace rodozidi
