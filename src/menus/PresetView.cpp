/*
 * Builds the presets panel and turns taps on its buttons into changes on the main screen, which it
 * reaches through PresetHost. setup fills five sections and registers their buttons in vectors;
 * the handlers later walk these to move the highlight. Pen, gradient and size handlers find their
 * preset by the button's tag, write the values to the pen state or dynamic pen, and then have the
 * host refresh whatever displays them. The host must be set before setup, because building reads
 * the current colour and size dynamic from it, and setup must come before the orientation calls,
 * which place the finished sections.
 */
#include "menus/PresetView.h"

#include "menus/PresetHost.h"
#include "menus/StrokeButton.h"
#include "paint/PaintViewProperties.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/Animation.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

// The function is pure in the class, so a host must still override it, but the override can call
// this body by its qualified name.
void PresetHost::movePenSlider(PenSliderKind kind, float value)
{
    // Slider and pen are looked up independently: a missing slider does not keep the value from
    // the pen, and a missing pen still lets the slider move.
    if (Slider* slider = penSlider(kind))
        slider->setValue(value);
    MyControls* pen = penState();
    if (!pen)
        return;
    // Setting the slider does not run its handler, so the pen gets the value here, through the
    // setter that matches the kind.
    switch (kind) {
    case PenSliderKind::Saturation: pen->changeSat(value); break;
    case PenSliderKind::Darkness: pen->changeDark(value); break;
    case PenSliderKind::Blur: pen->changeBlur(value); break;
    case PenSliderKind::Alpha: pen->changeAlpha(value); break;
    case PenSliderKind::Size: pen->changeSize(value); break;
    }
}

namespace {

constexpr Color kChosenBorder { 0.3f, 0.8f, 1.0f, 1 };
constexpr Color kPlainBorder = Color::grey(0.5f);
constexpr Color kSectionGround = Color::grey(0.1f);
// Marks the black button so that setcol can call setColorBlack for it instead of passing on its
// RGB values.
constexpr int kBlackButtonTag = 999;
// How many pen colours toPallette overwrites, at pen indices 0 to 9.
constexpr std::size_t kPaletteSlots = 10;

// Takes the highlight off the whole group before giving it to one button, so at most one stands
// out. A null button just clears the group, which is how resetpen and resettheme use it.
void highlight(const std::vector<std::shared_ptr<Button>>& group, Button* chosen, Color chosenBorder)
{
    for (const auto& button : group)
        button->setBorderColor(kPlainBorder);
    if (chosen)
        chosen->setBorderColor(chosenBorder);
}

// The frames each orientation gives the sections, and the portrait turn.
struct SectionPlace {
    Rect landscape;
    Rect portrait;
    // Translation added to the quarter turn. It is applied before the turn and so is turned too;
    // see layOutSections for a worked case.
    Point portraitShift;
};
constexpr SectionPlace kThemePlace { { 10, 10, 230, 60 }, { 0, 10, 210, 55 }, { -295, -70 } };
constexpr SectionPlace kColorsPlace { { 10, 75, 230, 120 }, { 10, 10, 430, 110 }, { -158, -105 } };
constexpr SectionPlace kGradientsPlace { { 10, 200, 230, 60 }, { 0, 0, 200, 55 }, { -75, 110 } };
constexpr SectionPlace kPensPlace { { 10, 265, 235, 60 }, { 0, 10, 210, 55 }, { -75, -70 } };
constexpr SectionPlace kSpecialsPlace { { 10, 330, 230, 60 }, { 0, 0, 230, 55 }, { -296, 95 } };

// The parent's subview list and the returned pointer both refer to the new scroller; callers that
// need it later keep the pointer in a member.
std::shared_ptr<ScrollView> makeScroller(const Rect& frame, Size content, View& parent)
{
    auto scroller = std::make_shared<ScrollView>(frame);
    scroller->setBackgroundColor(kSectionGround);
    scroller->setContentSize(content);
    parent.addSubview(scroller);
    return scroller;
}

} // namespace

std::shared_ptr<PresetView> PresetView::create(PresetHost* master, Point origin, bool portrait)
{
    // The panel has to be owned by a shared_ptr before setup runs, because buildColors obtains a
    // shared pointer to it for the scroll delegate.
    auto panel = std::make_shared<PresetView>(Rect { origin.x, origin.y, kWidth, 0 });
    panel->applyPanelLook(false, portrait);
    panel->setMaster(master);
    // Comes after setMaster: the stroke buttons take their first colour from the pen, and the size
    // buttons their first selection from the dynamic pen.
    panel->setup(nullptr);
    // orientation is still 0 here, so whichever call is made does lay out the sections instead of
    // returning early.
    if (portrait)
        panel->toPortrait();
    else
        panel->toLandscape();
    return panel;
}

// Keeps the panel's origin and changes only its size. Closing sets the height to 0, and clipping
// to the bounds then hides the sections without removing them.
void PresetView::applyPanelLook(bool open, bool portrait)
{
    const Rect f = frame();
    setFrame({ f.minX(), f.minY(), kWidth, open ? openHeight(portrait) : 0 });
    setClipsToBounds(true);
    setBackgroundColor(Color::grey(0.05f));
    setBorderWidth(1);
    setBorderColor(Color::grey(0.3f));
    setCornerRadius(15);
}

// --- building

void PresetView::setup(View*)
{
    const bool force = UserDefaults::standard().boolForKey("force");
    // Pointers to the section members, so that one loop can create and store all five. These
    // frames are provisional: layOutSections replaces them once an orientation is chosen.
    const std::pair<std::shared_ptr<View>*, Rect> sections[] = {
        { &theme, { 10, 20, 230, 60 } },    { &pens, { 10, 100, 230, 60 } },
        { &colors, { 10, 180, 230, 120 } }, { &gradients, { 10, 320, 230, 90 } },
        { &specials, { 10, 280, 230, 90 } },
    };
    for (const auto& [section, frame] : sections) {
        *section = std::make_shared<View>(frame);
        (*section)->setClipsToBounds(true);
        addSubview(*section);
        style(**section);
    }
    // The sections must exist by now, since each builder adds its labels and buttons to one. The
    // builders also append to the registries, so a second setup would register a second set of
    // buttons.
    buildThemes();
    buildPens();
    buildColors();
    buildGradients();
    buildSpecials(force);
}

void PresetView::style(View& section)
{
    section.setBackgroundColor(kSectionGround);
    section.setCornerRadius(15);
}

void PresetView::buildThemes()
{
    createTinyLabel(localized("PresTheme"), { 6, 6, 120, 15 }, theme.get());
    using Action = void (PresetView::*)(Button*);
    // One handler for each theme, matched by position with kThemePresets. The loop is bounded by
    // the table, so a longer table needs more entries here.
    const Action actions[] = { &PresetView::theme1, &PresetView::theme2, &PresetView::theme3 };
    for (std::size_t i = 0; i < kThemePresets.size(); ++i) {
        auto button = imageButtonSmallBorderFrom(kThemePresets[i].image, { 60 + 50.0 * static_cast<double>(i), 5, 45, 45 },
                                                 theme.get());
        button->addTarget(this, actions[i], ControlEvent::TouchUpInside);
        registerthemebut(button);
    }
}

void PresetView::buildPens()
{
    // Pen buttons are placed by tag, 50 apart from x = 10, so tags should run from 1 without gaps.
    // Pen n ends at 50n + 5, which lets this content width of 680 hold thirteen.
    penView = makeScroller({ 60, 5, 170, 50 }, { 680, 50 }, *pens);
    createTinyLabel(localized("PresPen"), { 6, 6, 120, 15 }, pens.get());
    for (const PenPreset& preset : kPenPresets)
        createPenButton(preset.tag, 10 + 50.0 * (preset.tag - 1), preset.image);
}

void PresetView::buildColors()
{
    // createPal places each page by this counter, so it must be 0 before the first page is made.
    palcount = 0;
    // Above the first swatch, not beside it.
    createTinyLabel(localized("PresColors"), { 6, 0, 120, 14 }, colors.get());
    // Pages are 170 apart, so the sixteenth starts at 2550. The content width of 2890 less the
    // frame's 330 allows an offset of 2560, just enough to bring that page to the left edge.
    colorView = makeScroller({ 75, 5, 330, 80 }, { 2890, 50 }, *colors);
    if (auto self = std::dynamic_pointer_cast<PresetView>(weak_from_this().lock()))
        colorView->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(self));
    else
        logWarning("The presets panel is not shared; its colour pages will not snap");

    auto white = createRoundColorButtonX(44, 15, 1, 1, 1, colors.get());
    white->tag = 0;
    auto black = createRoundColorButtonX(44, 50, 0, 0, 0, colors.get());
    // White and black have to be registered first and before the palette pages: toPallette skips
    // exactly two entries of colbutarr to reach the first page.
    registercolbut(white);
    registercolbut(black);
    black->tag = kBlackButtonTag;

    auto left = imageButtonSmallBorderFrom("ScrollLeft.png", { 70, 75, 40, 40 }, colors.get());
    left->setBorderWidth(0);
    left->addTarget(this, &PresetView::colorsLeft, ControlEvent::TouchUpInside);
    auto right = imageButtonSmallBorderFrom("ScrollRight.png", { 190, 75, 40, 40 }, colors.get());
    right->setBorderWidth(0);
    right->addTarget(this, &PresetView::colorsRight, ControlEvent::TouchUpInside);
    auto copy = imageButtonSmallBorderFrom("ToPallete.png", { 5, 25, 30, 50 }, colors.get());
    copy->setBorderWidth(0);
    copy->setCornerRadius(3);
    copy->addTarget(this, &PresetView::toPallette, ControlEvent::TouchUpInside);

    // Needs colorView, and must follow the white and black buttons to keep the order of colbutarr.
    buildPalettePages();
}

void PresetView::buildPalettePages()
{
    // The first page uses the colours m_fill was initialised with, so it has to be made before the
    // loops below overwrite the table.
    colorView->addSubview(createPal(m_fill));
    for (const auto& runs : kRunPalettePages) {
        // Restarts the write position but does not clear m_fill. A page that supplies fewer
        // colours than it has slots would show the previous page's colours in the rest.
        colcount = 0;
        for (const PaletteRun& run : runs)
            if (run.steps > 0)
                addColorsR1(run.r1, run.g1, run.b1, run.r2, run.g2, run.b2, run.steps, 1, run.steps);
        colorView->addSubview(createPal(m_fill));
    }
    // These pages list their colours one by one in 0 to 255 form, whereas the pages above are
    // computed as blends between two end colours.
    for (const FixedPalettePage& page : kFixedPalettePages) {
        colcount = 0;
        for (const Rgb255& c : page)
            addColorIR(c.r, c.g, c.b);
        colorView->addSubview(createPal(m_fill));
    }
}

void PresetView::buildGradients()
{
    createTinyLabel(localized("PresGradient"), { 6, 6, 120, 15 }, gradients.get());
    // Button n ends at x = 60n, so the content width of 660 has room for eleven gradients.
    auto scroller = makeScroller({ 60, 4, 400, 50 }, { 660, 50 }, *gradients);
    for (int n = 1; n <= static_cast<int>(kGradientPresets.size()); ++n) {
        auto button = createStrokeButtonAt({ 10 + 60.0 * (n - 1), 0, 50, 50 }, scroller.get());
        registerstrokebut(button);
        button->setType(n);
        // The tag starts at 1 and is what setgrad uses to look up the gradient's row.
        button->tag = n;
    }
}

void PresetView::buildSpecials(bool force)
{
    // Must exist before the buttons are made, because registerControlBut adds them to it.
    specialView = makeScroller({ 60, 2, 170, 50 }, { 160, 50 }, *specials);
    // Without pressure the pressure button lies outside the content, never seen.
    const double xs[2][3] = { { 1000, 10, 65 }, { 10, 65, 120 } };
    // Same order as kSizeDynamicPresets. toggleSizeDynamic and adjustDynButtons use one index for
    // both the button and its preset, so the two orders have to stay matched.
    std::shared_ptr<Button>* controls[] = { &control1, &control2, &control3 };
    for (std::size_t i = 0; i < kSizeDynamicPresets.size(); ++i) {
        const SizeDynamicPreset& preset = kSizeDynamicPresets[i];
        *controls[i] = createControlBut(preset.tag, xs[force ? 1 : 0][i], preset.image, preset.selectedImage);
    }
    // Only now do all three buttons exist, so the one matching the pen's current size input can be
    // shown as selected.
    adjustDynButtons();
    createTinyLabel(localized("PresSize"), { 6, 6, 140, 15 }, specials.get());
}

// --- layout

void PresetView::toLandscape()
{
    // Repeated calls for the same orientation cost nothing. The orientation is recorded even if
    // the sections do not exist yet, and a later call for it would then do nothing, so setup has
    // to come first.
    if (orientation == 1)
        return;
    orientation = 1;
    layOutSections(false);
}

void PresetView::toPortrait()
{
    if (orientation == 2)
        return;
    orientation = 2;
    layOutSections(true);
}

void PresetView::layOutSections(bool portrait)
{
    const std::pair<View*, const SectionPlace*> places[] = { { theme.get(), &kThemePlace },
                                                             { pens.get(), &kPensPlace },
                                                             { colors.get(), &kColorsPlace },
                                                             { gradients.get(), &kGradientsPlace },
                                                             { specials.get(), &kSpecialsPlace } };
    for (const auto& [section, place] : places) {
        if (!section)
            continue;
        // A frame is only meaningful without a turn: drop the old one first.
        section->setTransform(AffineTransform::identity());
        if (!portrait) {
            section->setFrame(place->landscape);
            continue;
        }
        // A quarter turn counter-clockwise about the centre: read bottom to top.
        section->setFrame(place->portrait);
        // The translation is applied first, so the turn acts on it too: the themes' shift of
        // (-295, -70) moves the section by (-70, 295). Its centre goes from (105, 37.5) to (35,
        // 332.5), and the turned 210 by 55 frame covers x 7.5 to 62.5 and y 227.5 to 437.5, inside
        // the 250 by 445 panel.
        section->setTransform(AffineTransform::makeTranslation(place->portraitShift.x, place->portraitShift.y)
                                  .concat(AffineTransform::makeRotation(-std::numbers::pi / 2)));
    }
}

// --- registries

void PresetView::registerthemebut(const std::shared_ptr<Button>& button)
{
    themebutarr.push_back(button);
    button->setClipsToBounds(true);
}

void PresetView::registerpenbut(const std::shared_ptr<Button>& button)
{
    penbutarr.push_back(button);
    button->setClipsToBounds(true);
}

// The order of calls matters here: toPallette finds a page's colours by their position in
// colbutarr.
void PresetView::registercolbut(const std::shared_ptr<Button>& button)
{
    button->addTarget(this, &PresetView::setcol, ControlEvent::TouchUpInside);
    colbutarr.push_back(button);
    button->setClipsToBounds(true);
}

void PresetView::registerstrokebut(const std::shared_ptr<StrokeButton>& button)
{
    button->addTarget(this, &PresetView::setgrad, ControlEvent::TouchUpInside);
    strokebutarr.push_back(button);
    // Gives the preview the pen's selected colour from the start; updateStrokeButtons keeps it
    // current afterwards. Without a host or pen the button keeps its own colour.
    if (MyControls* pen = master ? master->penState() : nullptr) {
        const RGBA c = pen->getColAt(pen->selectedCol());
        button->setColorR(c.r, c.g, c.b);
    }
    button->setClipsToBounds(true);
    button->setNeedsDisplay();
}

void PresetView::registerControlBut(const std::shared_ptr<Button>& button)
{
    specialbutarr.push_back(button);
    // Half alpha is the look of an unselected size button; adjustDynButtons and toggleSizeDynamic
    // raise the selected one to 1.
    button->setAlpha(0.5);
    button->showsTouchWhenHighlighted = true;
    specialView->addSubview(button);
    button->addTarget(this, &PresetView::setControl, ControlEvent::TouchUpInside);
}

// --- mirrors

void PresetView::setEraserVal(bool on)
{
    // The mirror buttons are optional, so the main screen's commands may call these methods
    // whether or not the panel has them.
    if (!eraser)
        return;
    eraser->setSelected(on);
    eraser->setAlpha(on ? 1.0 : 0.5);
}

// Takes the brush number from 1 to 3 and shows that mirror alone as selected. With 0 no mirror
// matches and all are dimmed, which serves both no brush and the fourth brush, as neither has a
// mirror.
void PresetView::chooseMirrorBrush(int chosen)
{
    Button* mirrors[] = { brush1.get(), brush2.get(), brush3.get() };
    for (int i = 0; i < 3; ++i) {
        if (!mirrors[i])
            continue;
        const bool on = i + 1 == chosen;
        mirrors[i]->setAlpha(on ? 1.0 : 0.5);
        mirrors[i]->setSelected(on);
    }
}

void PresetView::setBBrush1() { chooseMirrorBrush(1); }
void PresetView::setBBrush2() { chooseMirrorBrush(2); }
void PresetView::setBBrush3() { chooseMirrorBrush(3); }
void PresetView::setBBrush4() { chooseMirrorBrush(0); }
void PresetView::setBNoBrush() { chooseMirrorBrush(0); }

void PresetView::chooseLayer1()
{
    if (layers)
        layers->setImage(Image::named("Layer1B.png"), ControlState::Normal);
}

void PresetView::chooseLayer2()
{
    if (layers)
        layers->setImage(Image::named("Layer2B.png"), ControlState::Normal);
}

void PresetView::chooseLayer3()
{
    if (layers)
        layers->setImage(Image::named("Layer3B.png"), ControlState::Normal);
}

// --- pens

std::shared_ptr<Button> PresetView::createPenButton(int tag, double x, const std::string& image)
{
    auto button = imageButtonSmallBorderFrom(image, { x, 2, 45, 45 }, penView.get());
    button->tag = tag;
    button->addTarget(this, &PresetView::selectPen, ControlEvent::TouchUpInside);
    registerpenbut(button);
    return button;
}

void PresetView::selectPen(Button* sender)
{
    if (!sender)
        return;
    setpen(sender);
    // A tag without a preset still moves the highlight but leaves the pen as it was.
    if (const PenPreset* preset = penPresetForTag(sender->tag))
        setPenWidth(preset->width, preset->blur, preset->alpha, static_cast<int>(preset->brush));
}

// Moves all three sliders before the single refresh, then picks the brush by number: 0 for none, 1
// to 3 for the host's hard brushes. Another number changes the sliders and keeps the current
// brush.
void PresetView::setPenWidth(double width, double blur, double alpha, int type)
{
    if (!master)
        return;
    master->movePenSlider(PenSliderKind::Blur, static_cast<float>(blur));
    master->movePenSlider(PenSliderKind::Alpha, static_cast<float>(alpha));
    master->movePenSlider(PenSliderKind::Size, static_cast<float>(width));
    // The sliders' handlers did not run: their captions and the stroke
    // preview would still show the old pen.
    master->penSlidersMoved();
    switch (type) {
    case 0: brush0sel(); break;
    case 1: brush1sel(); break;
    case 2: brush2sel(); break;
    case 3: brush3sel(); break;
    default: break;
    }
}

void PresetView::setpen(Button* button) { highlight(penbutarr, button, kChosenBorder); }
void PresetView::resetpen() { highlight(penbutarr, nullptr, kChosenBorder); }

void PresetView::brush0sel()
{
    if (master)
        master->noBrush();
}

void PresetView::brush1sel()
{
    if (master)
        master->hardbrush1();
}

void PresetView::brush2sel()
{
    if (master)
        master->hardbrush2();
}

void PresetView::brush3sel()
{
    if (master)
        master->hardbrush3();
}

// --- themes

void PresetView::theme1(Button* sender) { applyTheme(sender, kThemePresets[0]); }
void PresetView::theme2(Button* sender) { applyTheme(sender, kThemePresets[1]); }
void PresetView::theme3(Button* sender) { applyTheme(sender, kThemePresets[2]); }

// Tests for a block before touching the highlight, so a refused tap leaves the previously chosen
// theme marked.
void PresetView::applyTheme(Button* sender, const ThemePreset& preset)
{
    if (!master || master->paintViewBlocked())
        return;
    settheme(sender);
    if (PaintViewProperties* view = master->paintViewProperties()) {
        view->emboss = preset.relief;
        // A theme without relief only switches it off; light source, sensitivity, phong and depth
        // keep their earlier values.
        if (preset.relief) {
            view->embossSource = preset.source;
            view->embossSensivity = preset.sensitivity;
            view->embossPhong = preset.phong;
            view->embossDepth = preset.depth;
        }
        view->embossGravity = preset.relief;
    }
    // The preset decides which comes first, the paper or the effects page. Either way the relief
    // values above are already written when the effects page reads them.
    if (preset.paperBeforeEffects) {
        master->setBackTexture(preset.paper);
        master->effectsAdaptToData();
    } else {
        master->effectsAdaptToData();
        master->setBackTexture(preset.paper);
    }
}

void PresetView::settheme(Button* button) { highlight(themebutarr, button, kChosenBorder); }
void PresetView::resettheme() { highlight(themebutarr, nullptr, kChosenBorder); }

// --- palette pages

void PresetView::addColorsR1(double r1, double g1, double b1, double r2, double g2, double b2, int steps, int start,
                             int end)
{
    // Steps count from 1. With 5 steps, i = 3 gives t = 0.5, so a channel running from 0.2 to 0.6
    // becomes 0.4; i = 1 and i = 5 give the exact end colours. A single step uses t = 0, which
    // avoids dividing by zero and yields the first colour.
    for (int i = start; i <= end; ++i) {
        const double t = steps > 1 ? static_cast<double>(i - 1) / (steps - 1) : 0;
        if (colcount >= 0 && colcount < kColorsPerPage)
            m_fill[static_cast<std::size_t>(colcount)] = { r1 * (1 - t) + r2 * t, g1 * (1 - t) + g2 * t,
                                                           b1 * (1 - t) + b2 * t };
        // Counts even when the page is full, so surplus colours are dropped without being written
        // past the table.
        ++colcount;
    }
}

void PresetView::addColorIR(double r, double g, double b)
{
    if (colcount < 0 || colcount >= kColorsPerPage)
        return;
    // Scales 0 to 255 down to the 0 to 1 range of the table, so 51 becomes 0.2.
    m_fill[static_cast<std::size_t>(colcount++)] = { r / 255, g / 255, b / 255 };
}

std::shared_ptr<View> PresetView::createPal(const PalettePage& table)
{
    // Pages sit side by side at multiples of kPageWidth: the third, with palcount 2, starts at x =
    // 340. They are 150 wide, which leaves a gap of 20 between neighbours.
    auto page = std::make_shared<View>(Rect { kPageWidth * palcount, 0, 150, 90 });
    page->setBackgroundColor(kSectionGround);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Five swatches to a row. Index 7 falls in column 2 of row 1, at x = 60 and y = 45.
        const double column = static_cast<double>(i % 5), row = static_cast<double>(i / 5);
        registercolbut(createRoundColorButtonX(30 * column, 35 * row + 10, table[i].r, table[i].g, table[i].b,
                                               page.get()));
    }
    // Moves on the place for the next page; colour buttons are registered in the same order, so
    // page number and position in colbutarr stay in step.
    ++palcount;
    return page;
}

void PresetView::setcol(Button* sender)
{
    if (!sender)
        return;
    // All colour buttons share one highlight, so a choice on one page also clears a mark on a page
    // scrolled out of view.
    for (const auto& button : colbutarr)
        button->setBorderColor(kPlainBorder);
    sender->setBorderColor(Color::white());
    if (!master)
        return;
    const Color c = sender->backgroundColor().value_or(Color::black());
    if (MyControls* pen = master->penState()) {
        if (sender->tag == kBlackButtonTag)
            pen->setColorBlack();
        else
            pen->setColorR(c.r, c.g, c.b);
    }
    // Drawn as shown: full saturation and brightness.
    movePenSliders(1.0f, 1.0f);
    master->eraseModeOff();
    master->colorChanged();
    // Comes last because it reads the selected colour back from the pen, which has to hold the new
    // one by then.
    updateStrokeButtons();
}

void PresetView::movePenSliders(float saturation, float darkness)
{
    master->movePenSlider(PenSliderKind::Saturation, saturation);
    master->movePenSlider(PenSliderKind::Darkness, darkness);
    // One refresh after both sliders have moved, since moving them does not update what the screen
    // shows.
    master->penSlidersMoved();
}

void PresetView::slideColorsBy(double pages)
{
    if (!colorView)
        return;
    // Clamped so that the arrows stop at the first and last page: from 170 a step right goes to
    // 340, from 2550 it stays at 2550.
    const double x = std::clamp(colorView->contentOffset().x + pages * kPageWidth, 0.0, kLastPageOffset);
    // The block captures x by reference, so it has to run before this method returns.
    animate(1.0, 0, AnimationCurve::EaseInOut, [&] { colorView->setContentOffset({ x, 0 }); }, {});
}

void PresetView::colorsLeft() { slideColorsBy(-1); }
void PresetView::colorsRight() { slideColorsBy(1); }

void PresetView::scrollViewWillEndDragging(ScrollView& scroller, Point, Point& targetContentOffset)
{
    if (&scroller != colorView.get())
        return;
    // Changes where the scroll will come to rest so that it ends on a page start. A target of 400
    // is 2.35 pages and becomes 340; a target left of the first page becomes 0.
    targetContentOffset.x = std::max(0.0, std::round(targetContentOffset.x / kPageWidth) * kPageWidth);
}

int PresetView::pageInView() const
{
    const double x = colorView ? colorView->contentOffset().x : 0;
    // Rounds to the nearest page, so a view resting between two pages counts as the closer one:
    // 250 is 1.47 pages and gives page 1.
    return std::clamp(static_cast<int>(std::round(x / kPageWidth)), 0, kPalettePages - 1);
}

void PresetView::toPallette()
{
    const int page = pageInView();
    MyControls* pen = master ? master->penState() : nullptr;
    if (!pen)
        return;
    for (std::size_t i = 0; i < kPaletteSlots; ++i) {
        // The 2 skips the white and black buttons. Page 3, slot 4 is therefore entry 3 *
        // kColorsPerPage + 6.
        const std::size_t at = kColorsPerPage * static_cast<std::size_t>(page) + 2 + i;
        if (at >= colbutarr.size())
            break;
        const Color c = colbutarr[at]->backgroundColor().value_or(Color::black());
        pen->setColorAtIndex(static_cast<int>(i), c.r, c.g, c.b);
    }
    // Both sliders get the same level, and the first page is the only one that does not put them
    // at full.
    const float level = page == 0 ? 0.8f : 1.0f;
    movePenSliders(level, level);
}

// --- gradients

void PresetView::setgrad(Button* sender)
{
    if (!sender)
        return;
    // strokebutarr holds StrokeButton pointers, so its vector is another type than highlight takes
    // and the loop is written out here.
    for (const auto& button : strokebutarr)
        button->setBorderColor(kPlainBorder);
    sender->setBorderColor(kChosenBorder);
    if (!master)
        return;
    const GradientPreset* row = gradientPresetForTag(sender->tag);
    // A tag without a preset leaves the dynamic pen unchanged, though the hue page is still shown
    // below.
    if (row) {
        if (DynamicPen* dyn = master->dynamicPen()) {
            DynamicPenSettings& s = dyn->settings;
            s.huetype = row->hueType;
            s.sattype = row->satType;
            s.darktype = row->darkType;
            s.hueIncDec = row->hueIncDec;
            s.satIncDec = row->satIncDec;
            s.darkIncDec = row->darkIncDec;
            s.huecontrol = row->huecontrol;
            s.satcontrol = row->satcontrol;
            s.darkcontrol = row->darkcontrol;
            s.huestrength = row->huestrength;
        }
    }
    // Called once the settings are written, so that the dynamic pen panel and the colour page pick
    // up the new gradient.
    master->showDynamicProperty(DynamicPropertyHue);
    master->refreshColorMenuPenControls();
}

void PresetView::updateStrokeButtons()
{
    MyControls* pen = master ? master->penState() : nullptr;
    if (!pen)
        return;
    const RGBA c = pen->getColAt(pen->selectedCol());
    for (const auto& button : strokebutarr)
        button->setColorR(c.r, c.g, c.b);
}

void PresetView::performUpdate() { updateStrokeButtons(); }

// --- size dynamics

std::shared_ptr<Button> PresetView::createControlBut(int tag, double x, const std::string& image,
                                                     const std::string& selected)
{
    auto button = std::make_shared<Button>(Rect { x, 5, 35, 35 }, ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->setImage(Image::named(selected), ControlState::Selected);
    registerControlBut(button);
    // Set after registration, which is early enough because setControl reads the tag only when the
    // button is tapped.
    button->tag = tag;
    return button;
}

void PresetView::setControl(Button* sender)
{
    if (!sender)
        return;
    switch (sender->tag) {
    case 0: control0sel(); break;
    case 1: control1selX(); break;
    case 2: control2selX(); break;
    case 3: control3selX(); break;
    default: break;
    }
}

// Changes the pen and the dynamic pen panel but not the panel's own buttons; toggleSizeDynamic
// sets their look before calling it.
void PresetView::writeSizeDynamic(int input)
{
    if (!master)
        return;
    if (DynamicPen* dyn = master->dynamicPen()) {
        dyn->settings.sizetype = input;
        dyn->settings.sizeIncDec = -1;
        dyn->settings.sizecontrol = 0.5f;
    }
    master->pressDynamicProperty(DynamicPropertySize);
}

// These four write an input without touching the highlights. The variants ending in X are the ones
// setControl uses for taps on the three buttons.
void PresetView::control0sel() { writeSizeDynamic(DynamicInputNone); }
void PresetView::control1sel() { writeSizeDynamic(DynamicInputPressure); }
void PresetView::control2sel() { writeSizeDynamic(DynamicInputTime); }
void PresetView::control3sel() { writeSizeDynamic(DynamicInputLength); }

// Works as a radio group that can also be switched off: tapping the selected button clears it and
// writes the input for none, tapping another selects it alone. The index must be 0 to 2, as it is
// not checked.
void PresetView::toggleSizeDynamic(int index)
{
    Button* buttons[] = { control1.get(), control2.get(), control3.get() };
    Button* chosen = buttons[index];
    if (!chosen)
        return;
    if (chosen->isSelected()) {
        chosen->setAlpha(0.5);
        chosen->setSelected(false);
        control0sel();
        return;
    }
    for (Button* button : buttons) {
        if (!button)
            continue;
        button->setAlpha(button == chosen ? 1.0 : 0.5);
        button->setSelected(button == chosen);
    }
    writeSizeDynamic(kSizeDynamicPresets[static_cast<std::size_t>(index)].sizeInput);
}

void PresetView::control1selX() { toggleSizeDynamic(0); }
void PresetView::control2selX() { toggleSizeDynamic(1); }
void PresetView::control3selX() { toggleSizeDynamic(2); }

void PresetView::adjustDynButtons()
{
    Button* buttons[] = { control1.get(), control2.get(), control3.get() };
    // Starts from nothing selected, so a size input without a button here, or a missing dynamic
    // pen, leaves all three dimmed.
    for (Button* button : buttons)
        if (button)
            button->setSelected(false);
    for (Button* button : buttons)
        if (button)
            button->setAlpha(0.5);
    DynamicPen* dyn = master ? master->dynamicPen() : nullptr;
    if (!dyn)
        return;
    // Reads the choice from the pen rather than from an earlier tap, so calling this again brings
    // the buttons in line after the size input was changed elsewhere.
    for (std::size_t i = 0; i < kSizeDynamicPresets.size(); ++i) {
        if (kSizeDynamicPresets[i].sizeInput == dyn->settings.sizetype && buttons[i]) {
            buttons[i]->setSelected(true);
            buttons[i]->setAlpha(1.0);
        }
    }
}

} // namespace rodozidi
