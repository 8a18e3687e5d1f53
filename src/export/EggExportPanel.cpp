/*
 * Lets the user pick what lies behind the egg picture, shows that choice on the egg view and
 * exports the egg on it as a square image. A button's background is the only record of its colour:
 * choosing a button or moving the slider changes panel state, then chosenColour is read back and
 * sent through the port. Exporting removes the panel first and hands the share function a callback
 * that renders later. Callbacks hold the panel weakly, so it must be owned by a shared_ptr, and
 * m_showings lets a fade's ending recognise that a newer opening or an export has overtaken it.
 */
#include "export/EggExportPanel.h"

#include "export/ExportWidgets.h"
#include "export/PngDocumentMetadata.h"
#include "gpu/metal/MBEMetalView.h"
#include "paint/MyPaintViewProt.h"
#include "paint/render/MyPaintView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/View.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace rodozidi {

// Dark shades, then full colours, then pale ones, seven to a row. Entry i belongs to button i, so
// index 8, plain red, sits in row 1, column 1, counting from zero.
const std::array<Color, kEggColourCount> kEggColourTable { {
    { 0, 0, 0, 1 }, { 0.4f, 0, 0, 1 }, { 0, 0.4f, 0, 1 }, { 0, 0, 0.4f, 1 },
    { 0.3f, 0.2f, 0, 1 }, { 0, 0.3f, 0.2f, 1 }, { 0.2f, 0, 0.3f, 1 },
    { 0.5f, 0.5f, 0.5f, 1 }, { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 },
    { 1, 0.8f, 0, 1 }, { 0, 1, 0.8f, 1 }, { 0.8f, 0, 1, 1 },
    { 1, 1, 1, 1 }, { 1, 0.7f, 0.7f, 1 }, { 0.7f, 1, 0.7f, 1 }, { 0.7f, 0.7f, 1, 1 },
    { 1, 1, 0.5f, 1 }, { 0.5f, 1, 1, 1 }, { 1, 0.5f, 1, 1 },
} };

Color eggAdjustedColour(const Color& table, float v)
{
    // Scaling towards black: at v = -0.5 the factor is 0.5 and a channel of 0.8 becomes 0.4; at -1
    // everything is black.
    if (v < 0) {
        const float k = 1 + v;
        return { table.r * k, table.g * k, table.b * k, table.a };
    }
    // The mix with white keeps channels within 0 to 1: at v = 0.5 a channel of 0.4 becomes 0.2 +
    // 0.5 = 0.7. At v = 0 the table colour comes back unchanged.
    const float k = 1 - v;
    return { table.r * k + v, table.g * k + v, table.b * k + v, table.a };
}

RGBAImage eggSquare(RGBAImage picture)
{
    if (!picture.valid())
        return {};
    // A 4096 by 2048 picture gives a side of 2048, a 4096 by 4096 one is cut to 3072.
    const int side = std::min({ picture.width, picture.height, kEggPictureSide });
    if (side == picture.width && side == picture.height)
        return picture;
    // Pixels take four bytes and rows are packed without padding. The copy steps through the
    // source by its own width but through the result by side, which drops the columns on the right
    // and the rows below.
    RGBAImage out { side, side, std::vector<uint8_t>(static_cast<size_t>(side) * static_cast<size_t>(side) * 4) };
    for (int row = 0; row < side; ++row)
        std::memcpy(out.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(side) * 4,
                    picture.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(picture.width) * 4,
                    static_cast<size_t>(side) * 4);
    return out;
}

namespace {

// Asks for the view on every call instead of keeping a pointer, so it follows a view that is
// replaced or not there yet.
class PaintViewEggPort final : public EggExportPort {
public:
    explicit PaintViewEggPort(std::function<MyPaintViewProt*()> view) : m_view(std::move(view)) {}

    void setBackColor(const Color& colour) override
    {
        if (MBEMetalView* metal = metalView())
            metal->setBackColor(colour);
    }
    RGBAImage eggImage(const Color& colour) override
    {
        MBEMetalView* metal = metalView();
        if (!metal) {
            logWarning("No egg picture: the engine has no Metal view");
            return {};
        }
        // The Metal view keeps its bottom row first.
        return flippedRows(metal->fullImageSpecialEggColor(colour));
    }
    void relayout() override
    {
        // Unlike the two calls above, this reaches whatever view there is, with or without a Metal
        // view.
        if (MyPaintViewProt* view = m_view ? m_view() : nullptr)
            view->relayout();
    }

private:
    MBEMetalView* metalView() const
    {
        // A dynamic_cast of null gives null, so one check covers a missing function, a missing
        // view and another engine.
        auto* metal = dynamic_cast<MyPaintView*>(m_view ? m_view() : nullptr);
        return metal ? metal->mview() : nullptr;
    }

    std::function<MyPaintViewProt*()> m_view;
};

constexpr Color kButtonBorder = Color::grey(0.5f);
// Buttons of 45 on a step of 50 leave gaps of 5. Column 6 of row 2 starts at x = 30 + 300 = 330
// and y = 60 + 100 = 160.
constexpr double kButtonSide = 45, kButtonStep = 50, kButtonsLeft = 30, kButtonsTop = 60;

} // namespace

std::unique_ptr<EggExportPort> paintViewEggPort(std::function<MyPaintViewProt*()> paintView)
{
    return std::make_unique<PaintViewEggPort>(std::move(paintView));
}

// The port is kept by reference and must outlive the panel.
EggExportPanel::EggExportPanel(EggExportPort& port, Share share, bool iPhone)
    : m_port(port), m_share(std::move(share)), m_iPhone(iPhone)
{
}

std::shared_ptr<Button> EggExportPanel::eggColButton(int column, int row, const Color& colour)
{
    auto button = std::make_shared<Button>(
        Rect { kButtonsLeft + kButtonStep * column, kButtonsTop + kButtonStep * row, kButtonSide, kButtonSide },
        ButtonType::Custom);
    button->setBackgroundColor(colour);
    button->setBorderWidth(1);
    button->setBorderColor(kButtonBorder);
    button->setCornerRadius(5);
    button->showsTouchWhenHighlighted = true;
    // The panel owns the button and the button owns this action; a strong pointer here would close
    // the circle and neither would be freed.
    std::weak_ptr<EggExportPanel> weak = weak_from_this();
    button->addAction(
        [weak](Control& sender) {
            if (auto self = weak.lock())
                self->selectEggColor(dynamic_cast<Button*>(&sender));
        },
        ControlEvent::TouchUpInside);
    m_panel->addSubview(button);
    return button;
}

// Runs from specialForEggs and not from the constructor, where weak_from_this would still be empty
// and the actions would never find the panel.
void EggExportPanel::build()
{
    m_panel = ExportWidgets::panelBox({ 260, 20, 400, 400 }, 1.0);
    if (m_iPhone)
        m_panel->setTransform(AffineTransform::makeTranslation(kPhoneShiftX, kPhoneShiftY)
                                  .concat(AffineTransform::makeScale(kPhoneScale, kPhoneScale)));
    View& panel = *m_panel;
    std::weak_ptr<EggExportPanel> weak = weak_from_this();
    ExportWidgets::closeButton({ 340, 1, 50, 50 }, panel, [weak] {
        if (auto self = weak.lock())
            self->returnFromEggExport();
    });
    ExportWidgets::label(localized("EggExportHead"), { 30, 20, 250, 30 }, 16, panel);
    // Pushed in table order, because adjustEggColors pairs buttons and table entries by index. For
    // i = 16 the button lands in column 2, row 2.
    for (int i = 0; i < kEggColourCount; ++i)
        m_buttons.push_back(eggColButton(i % kEggColourColumns, i / kEggColourColumns, kEggColourTable[static_cast<size_t>(i)]));
    // Placed one row below the table colours and pushed last, at index 21, so the slider's loop
    // never recolours it.
    auto transparent = eggColButton(0, kEggColourRows, kEggTransparent);
    Rect wide = transparent->frame();
    wide.size.width += 150;
    transparent->setFrame(wide);
    transparent->setTitle(localized("EggExportTransparent"), ControlState::Normal);
    m_buttons.push_back(transparent);

    ExportWidgets::label(localized("EggExportDarker"), { 30, 270, 300, 20 }, 12, panel);
    ExportWidgets::label(localized("EggExportLighter"), { 320, 270, 300, 20 }, 12, panel);
    m_slider = ExportWidgets::sliderAt({ 30, 280, 340, 30 }, panel);
    m_slider->addAction(
        [weak](Control& sender) {
            if (auto self = weak.lock())
                self->adjustEggColors(dynamic_cast<Slider*>(&sender));
        },
        ControlEvent::ValueChanged);
    m_export = ExportWidgets::titledButton(localized("EggExportButton"), { 30, 320, 160, 60 }, panel);
    m_export->addAction(
        [weak](Control&) {
            if (auto self = weak.lock())
                self->eggOpaque();
        },
        ControlEvent::TouchUpInside);
    // Needs the filled button list. It selects black and already sets the backdrop, before the
    // first fade-in starts.
    selectEggColor(m_buttons.front().get());
}

void EggExportPanel::showBackdrop(const Color& colour)
{
    m_port.setBackColor(colour);
    m_port.relayout();
}

Color EggExportPanel::chosenColour() const
{
    // Black stands for no selection, transparent for a selected button without a background.
    return m_selected ? m_selected->backgroundColor().value_or(kEggTransparent) : Color::black();
}

// Stays true during the closing fade, as the panel leaves its parent only when that ends.
bool EggExportPanel::isOpen() const { return m_panel && m_panel->superview(); }

void EggExportPanel::specialForEggs(View& root)
{
    if (!m_panel)
        build();
    // A new number for this showing makes the ending of an earlier closing fade leave the panel
    // alone.
    ++m_showings;
    const int showing = m_showings;
    m_panel->setAlpha(0);
    root.addSubview(m_panel);
    std::weak_ptr<EggExportPanel> weak = weak_from_this();
    animate(
        kFade, [panel = m_panel] { panel->setAlpha(1); },
        [weak, showing](bool) {
            auto self = weak.lock();
            // Closed or shown anew meanwhile: that one sets the backdrop.
            if (self && self->isOpen() && self->m_showings == showing)
                self->showBackdrop(self->chosenColour());
        });
}

void EggExportPanel::selectEggColor(Button* sender)
{
    if (!sender)
        return;
    for (const auto& button : m_buttons) {
        button->setBorderWidth(1);
        button->setBorderColor(kButtonBorder);
    }
    sender->setBorderWidth(3);
    sender->setBorderColor(Color::white());
    m_selected = sender;
    showBackdrop(chosenColour());
}

void EggExportPanel::adjustEggColors(Slider* sender)
{
    if (!sender)
        return;
    // Each colour is computed from the table, not from the button's present background, so slider
    // moves do not add up and returning to 0 restores the table.
    const float v = sender->value();
    for (int i = 0; i < kEggColourCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setBackgroundColor(eggAdjustedColour(kEggColourTable[static_cast<size_t>(i)], v));
    showBackdrop(chosenColour());
}

bool EggExportPanel::eggOpaque()
{
    // The backdrop can go black straight away because the export carries its own copy of the
    // colour.
    const bool shared = eggWithColor(m_selected);
    showBackdrop(Color::black());
    return shared;
}

bool EggExportPanel::eggWithColor(Button* sender)
{
    if (m_panel)
        m_panel->removeFromSuperview();
    // Outdates any fade still running, even when nothing is exported below.
    ++m_showings;
    if (!sender || !m_share)
        return false;
    const Color colour = sender->backgroundColor().value_or(kEggTransparent);
    // The egg is rendered when the export runs, after its spinner shows.
    std::weak_ptr<EggExportPanel> weak = weak_from_this();
    // The panel may be gone by the time this runs; that ends as a null image, just like a failed
    // rendering.
    return m_share([weak, colour] {
        auto self = weak.lock();
        const RGBAImage picture = self ? eggSquare(self->m_port.eggImage(colour)) : RGBAImage {};
        if (!picture.valid()) {
            logError("Egg export: no picture of the egg");
            return QImage();
        }
        return imageFromGrab(picture);
    });
}

void EggExportPanel::returnFromEggExport()
{
    if (!isOpen())
        return;
    // The number is only read here: closing starts no new showing, but an opening or an export
    // during the fade changes it.
    const int showing = m_showings;
    std::weak_ptr<EggExportPanel> weak = weak_from_this();
    animate(
        kFade, [panel = m_panel] { panel->setAlpha(0); },
        [weak, showing](bool) {
            auto self = weak.lock();
            if (!self || self->m_showings != showing)
                return; // shown again while fading: it stays
            self->m_panel->removeFromSuperview();
            self->showBackdrop(Color::black());
        });
}

} // namespace rodozidi
