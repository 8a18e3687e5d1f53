/*
 * Builds the tool column and keeps its buttons, the controller's flags and the paint view in step.
 * prepareProMenu runs first and creates the views; the other methods check for missing views, so
 * they can run before it. Layer and eraser presses come back through the button actions into
 * selectLayer and toggleEraser, which change both the button state and the paint view.
 */
#include "app/ToolColumnPlace.h"

#include "app/RodozidiViewController.h"
#include "modes/ModeControls.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/Button.h"
#include "platform/Image.h"

namespace rodozidi {

ToolColumnPlace::ToolColumnPlace(RodozidiViewController& controller) : m_c(controller) {}

// Adds to toolColumn without a check, so the column must exist before the first call.
std::shared_ptr<Button> ToolColumnPlace::columnButton(const Rect& frame, const char* image)
{
    auto button = Button::create();
    button->setFrame(frame);
    button->setImage(Image::named(image), ControlState::Normal);
    toolColumn->addSubview(button);
    return button;
}

void ToolColumnPlace::prepareProMenu(View& parent, const Rect& frame, ModeControls* modes)
{
    toolColumn = View::make<View>(frame);
    toolColumn->setBackgroundColor(Color::grey(0.06f, 0.9f));
    toolColumn->setCornerRadius(8);
    toolColumn->setAlpha(0);
    parent.addSubview(toolColumn);
    SphereButton = columnButton({ 2, 110, 40, 40 }, "Sphere.png");
    EggButton = columnButton({ 2, 200, 40, 40 }, "Egg.png");
    // Hidden through its alpha, as clearViewModes leaves it again; the button itself stays in the
    // column.
    EggGridButton = columnButton({ 2, 245, 40, 40 }, "EggGrid.png");
    EggGridButton->setAlpha(0);
    if (modes) {
        // Four frames 38 points apart, at y 295, 333, 371 and 409. The last ends at 443, just
        // above the first layer button at 455.
        std::array<Rect, 4> variants;
        for (std::size_t i = 0; i < variants.size(); ++i)
            variants[i] = { 2, 295.0 + 38 * double(i), 40, 34 };
        modes->buildToolButtons(toolColumn.get(), variants, { 2, 155, 40, 40 });
    }
    for (int i = 0; i < 3; ++i) {
        auto button = columnButton({ 2, 455.0 + 45 * i, 40, 40 }, i == 0 ? "Layer1B.png" : i == 1 ? "Layer2B.png" : "Layer3B.png");
        // The action holds a bare pointer to this object, which must therefore outlive the
        // button's use. Buttons count from 0, selectLayer from 1.
        button->addAction([this, i](Control&) { selectLayer(i + 1); }, ControlEvent::TouchUpInside);
        layerButtons[static_cast<std::size_t>(i)] = button;
    }
    // Marks the button only; the paint view is not told of a layer here.
    layerButtons[0]->setSelected(true);
    // The eraser lives with the column and is moved onto the pen panel.
    eraser = Button::create();
    eraser->setImage(Image::named("Eraser.png"), ControlState::Normal);
    eraser->setAlpha(0.5);
    eraser->addAction([this](Control&) { toggleEraser(); }, ControlEvent::TouchUpInside);
}

void ToolColumnPlace::showProMenu(bool show)
{
    m_c.proActive = show;
    if (toolColumn)
        toolColumn->setAlpha(show ? 1 : 0);
}

void ToolColumnPlace::setProOri(const AffineTransform& transform)
{
    // Turns whatever lies directly in the column, including views others have added there. The
    // eraser is not added to the column here, so this loop does not reach it by itself.
    if (toolColumn)
        for (const auto& button : toolColumn->subviews())
            button->setTransform(transform);
    if (auto home = m_c.HomeButton.lock())
        home->setTransform(transform);
    if (m_c.geo)
        m_c.geo->setTransform(transform);
}

void ToolColumnPlace::selectLayer(int n)
{
    // A layer change in the middle of a stroke is refused, as is a number outside 1 to 3; buttons
    // and paint view then keep their state.
    if (n < 1 || n > 3 || (m_c.myPaintView && m_c.myPaintView->properties().inStroke))
        return;
    for (int i = 0; i < 3; ++i)
        if (layerButtons[static_cast<std::size_t>(i)])
            layerButtons[static_cast<std::size_t>(i)]->setSelected(i + 1 == n);
    if (m_c.myPaintView)
        m_c.myPaintView->setLayer(n - 1);
    if (m_c.layerButton)
        m_c.layerButton->setImage(Image::named(n == 1 ? "Layer1B.png" : n == 2 ? "Layer2B.png" : "Layer3B.png"),
                                  ControlState::Normal);
}

void ToolColumnPlace::rotateLayerChoice()
{
    for (int i = 0; i < 3; ++i)
        if (layerButtons[static_cast<std::size_t>(i)] && layerButtons[static_cast<std::size_t>(i)]->isSelected()) {
            // Steps to the next layer and wraps: index 0 gives layer 2, index 2 gives (2 + 1) % 3
            // + 1 = 1. Going through selectLayer keeps its refusal during a stroke.
            selectLayer((i + 1) % 3 + 1);
            return;
        }
}

void ToolColumnPlace::toggleEraser()
{
    if (!eraser || (m_c.myPaintView && m_c.myPaintView->properties().inStroke))
        return;
    eraser->setSelected(!eraser->isSelected());
    eraser->setAlpha(eraser->isSelected() ? 1 : 0.5);
    // The button's selected state is the source; the paint view's erase mode is copied from it
    // after the flip.
    if (m_c.myPaintView)
        m_c.myPaintView->properties().eraseMode = eraser->isSelected();
}

void ToolColumnPlace::showSphereView(int sphereType, int /*group: the engine keeps its own*/)
{
    m_c.sphereActive = true;
    if (m_c.myPaintView) {
        m_c.myPaintView->properties().sphereType = sphereType;
        m_c.myPaintView->properties().showSphere = true;
    }
    // The egg is shown through the sphere mode too, so sphereActive is set in both cases, but only
    // one of the two buttons lights up, chosen by reallyEgg.
    if (SphereButton)
        SphereButton->setSelected(!m_c.reallyEgg);
    if (m_c.reallyEgg) {
        if (EggButton)
            EggButton->setSelected(true);
        m_c.eggActive = true;
    }
}

void ToolColumnPlace::clearViewModes()
{
    // Resets the controller's flags and the buttons only; reallyEgg and the paint view's
    // showSphere keep their values.
    m_c.sphereActive = false;
    m_c.eggActive = false;
    for (const auto& b : { SphereButton, EggButton })
        if (b)
            b->setSelected(false);
    if (EggGridButton)
        EggGridButton->setAlpha(0);
}

} // namespace rodozidi
