/*
 * Lets the user pick paint layers and export them as one composed image. Opening reads the three
 * tiles once for the thumbnails, with layer 2's tile setting their proportions. A tap flips a
 * button's selected state, which is the only record of the choice, and sets the export button's
 * alpha, which doubles as its enabled state. Exporting takes the panel away and gives the share
 * hook a function that reads the tiles afresh and composes them.
 */
#include "export/LayerExportPanel.h"

#include "export/ExportWidgets.h"
#include "export/PngDocumentMetadata.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"

#include <QPainter>

namespace rodozidi {

namespace {

constexpr Color kPlainBorder = Color::grey(0.7f);
constexpr double kThumbWidth = 100;

// A missing source and a failed grab both end as a null image, so callers need only test isNull;
// the reason for a failed grab goes to the log.
QImage tileOf(const LayerTileSource& tiles, int layer)
{
    if (!tiles)
        return {};
    const GrabResult grab = tiles(layer);
    if (!grab.ok()) {
        logWarning("No tile of layer %d: %s", layer, grab.error.empty() ? "empty image" : grab.error.c_str());
        return {};
    }
    return imageFromGrab(grab.image);
}

std::array<QImage, 3> allTiles(const LayerTileSource& tiles)
{
    return { tileOf(tiles, 0), tileOf(tiles, 1), tileOf(tiles, 2) };
}

} // namespace

// Layer 2's tile gives the size even when that layer is not chosen. With chosen = {true, false,
// true}, layer 2 is drawn first and layer 0 over it. Tiles are not scaled, so whatever reaches
// past layer 2's size is cut off. With nothing chosen the result is a fully transparent image, not
// a null one.
QImage composeLayers(const std::array<QImage, 3>& layers, const std::array<bool, 3>& chosen, std::string* why)
{
    const auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    if (layers[2].isNull())
        return fail("no tile of layer 2 to take the size from");
    QImage out(layers[2].size(), QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill they would show through wherever
    // the layers are unpainted.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int layer = 2; layer >= 0; --layer) {
        if (!chosen[static_cast<size_t>(layer)])
            continue;
        const QImage& tile = layers[static_cast<size_t>(layer)];
        if (tile.isNull())
            return fail("no tile of chosen layer " + std::to_string(layer));
        painter.drawImage(QPoint(0, 0), tile);
    }
    painter.end();
    return out;
}

std::shared_ptr<LayerExportPanel> LayerExportPanel::open(View& mainView, Hooks hooks)
{
    const std::array<QImage, 3> tiles = allTiles(hooks.tiles);
    // build divides by this width, so the check has to come first.
    if (tiles[2].isNull() || tiles[2].width() <= 0) {
        logWarning("The layer export panel stays shut: no layer tiles");
        return nullptr;
    }
    // The panel must be owned by a shared_ptr before build runs, because build takes
    // weak_from_this for its button actions.
    auto panel = std::make_shared<LayerExportPanel>(std::move(hooks));
    panel->build(mainView, tiles);
    return panel;
}

LayerExportPanel::LayerExportPanel(Hooks hooks) : m_hooks(std::move(hooks)) {}

void LayerExportPanel::build(View& mainView, const std::array<QImage, 3>& tiles)
{
    // Keeps the tile's proportions at the fixed width: a 512 by 256 tile gives h = 100 * 256 / 512
    // = 50 and a panel 210 high.
    const double h = kThumbWidth * tiles[2].height() / tiles[2].width();
    m_panel = ExportWidgets::panelBox({ 50, 50, 500, 160 + h }, 0.7);
    View& panel = *m_panel;
    ExportWidgets::label(localized("ExportLayers1"), { 20, 20, 300, 40 }, 24, panel);
    ExportWidgets::label(localized("ExportLayers2"), { 20, 50, 400, 40 }, 14, panel);
    ExportWidgets::label(localized("ExportLayers3"), { 20, 70, 400, 40 }, 14, panel);

    // The panel owns the buttons and they own their actions, so the actions hold it weakly; a tap
    // after the panel is gone does nothing.
    std::weak_ptr<LayerExportPanel> weak = weak_from_this();
    for (int i = 0; i < 3; ++i) {
        auto thumb = std::make_shared<ImageView>(Rect { 0, 0, kThumbWidth, h });
        const QImage& tile = tiles[static_cast<size_t>(layerOfButton(i))];
        if (!tile.isNull())
            thumb->setImage(Image(tile));
        thumb->setBackgroundColor(Color::grey(0.1f));
        thumb->setBorderColor(kPlainBorder);
        thumb->setBorderWidth(1);
        // The thumbnail lies on top of its button and must let touches through to it.
        thumb->userInteractionEnabled = false;
        auto button = std::make_shared<Button>(Rect { 20 + 120.0 * i, 120, kThumbWidth, h }, ButtonType::Custom);
        button->showsTouchWhenHighlighted = true;
        button->addSubview(thumb);
        button->addAction(
            [weak, i](Control&) {
                if (auto self = weak.lock())
                    self->addLayer(i);
            },
            ControlEvent::TouchUpInside);
        panel.addSubview(button);
        m_buttons[static_cast<size_t>(i)] = button;
        m_layerViews[static_cast<size_t>(i)] = thumb;
    }

    ExportWidgets::closeButton({ 450, 10, 40, 40 }, panel, [weak] {
        if (auto self = weak.lock())
            self->close();
    });

    m_startExport = ExportWidgets::imageButtonFrom("Export");
    m_startExport->setFrame({ 400, 100 + h / 2, 100, 60 });
    // 0.7 lies below kLiveThreshold (0.8), so the button exports nothing until a layer is chosen.
    m_startExport->setAlpha(kStartAlpha);
    m_startExport->showsTouchWhenHighlighted = true;
    m_startExport->addAction(
        [weak](Control&) {
            if (auto self = weak.lock())
                self->triggerLayerExport();
        },
        ControlEvent::TouchUpInside);
    panel.addSubview(m_startExport);
    mainView.addSubview(m_panel);
}

// Flips one button, then looks at all three again, so that taking back the last choice dims the
// export button to 0.3 and makes it dead once more.
void LayerExportPanel::addLayer(int index)
{
    if (index < 0 || index > 2 || (m_hooks.inStroke && m_hooks.inStroke()))
        return;
    Button& pressed = *m_buttons[static_cast<size_t>(index)];
    pressed.setSelected(!pressed.isSelected());
    ImageView& thumb = *m_layerViews[static_cast<size_t>(index)];
    thumb.setBorderColor(pressed.isSelected() ? kChosenBorder : kPlainBorder);
    thumb.setBorderWidth(pressed.isSelected() ? 4 : 1);
    thumb.setNeedsDisplay();
    bool any = false;
    for (const auto& button : m_buttons)
        any = any || button->isSelected();
    m_startExport->setAlpha(any ? kLive : kDimmed);
}

// Turns button order into layer order: with only button 0 selected the result is {false, false,
// true}, the index composeLayers expects.
std::array<bool, 3> LayerExportPanel::chosenLayers() const
{
    std::array<bool, 3> chosen {};
    for (int i = 0; i < 3; ++i)
        chosen[static_cast<size_t>(layerOfButton(i))] = m_buttons[static_cast<size_t>(i)]->isSelected();
    return chosen;
}

// Once closed, the panel fails the isOpen test, so a second tap cannot start another export. The
// function given to share copies the tile source and the choice instead of holding the panel, so
// it may run after the panel is destroyed.
bool LayerExportPanel::triggerLayerExport()
{
    if (!isOpen() || m_startExport->alpha() < kLiveThreshold)
        return false;
    close();
    if (!m_hooks.share)
        return false;
    // The tiles are read when the export runs, after its spinner shows.
    return m_hooks.share([tiles = m_hooks.tiles, chosen = chosenLayers()] {
        std::string why;
        QImage composed = composeLayers(allTiles(tiles), chosen, &why);
        if (composed.isNull())
            logError("Layer export: %s", why.c_str());
        return composed;
    });
}

// Only takes the view off the screen; the buttons keep their selection, which triggerLayerExport
// still reads afterwards.
void LayerExportPanel::close()
{
    if (m_panel)
        m_panel->removeFromSuperview();
}

bool LayerExportPanel::isOpen() const { return m_panel && m_panel->superview(); }

} // namespace rodozidi
