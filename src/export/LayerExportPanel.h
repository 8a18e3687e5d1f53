// The layer export panel: one thumbnail button per paint layer (layers 2, 1
// and 0 from left to right), a close cross and an export button that comes
// alive once a layer is chosen. The chosen layers are composed into one
// repeat tile, layer 2 first, so layer 0 ends on top; the background layer
// never takes part, so what is unpainted stays transparent.
#pragma once

#include "paint/render/ImageGrabbing.h"
#include "platform/core/Color.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class Button;
class ImageView;
class View;

// Tiles of the paint layers by layer number (glToUIImageTileLayer:).
using LayerTileSource = std::function<GrabResult(int layer)>;

// The chosen layers (index = layer number) drawn in the order 2, 1, 0 at the
// origin of a transparent image the size of the layer-2 tile. Null, with the
// reason in *why, when that tile or a chosen layer is missing.
QImage composeLayers(const std::array<QImage, 3>& layers, const std::array<bool, 3>& chosen,
                     std::string* why = nullptr);

class LayerExportPanel : public std::enable_shared_from_this<LayerExportPanel> {
public:
    static constexpr double kDimmed = 0.3, kStartAlpha = 0.7, kLive = 1.0;
    // The export button's alpha at and above which it exports.
    static constexpr double kLiveThreshold = 0.8;
    static constexpr Color kChosenBorder { 0.2f, 0.5f, 1.0f, 1.0f };

    struct Hooks {
        LayerTileSource tiles;
        // Makes the picture (once the export's spinner shows), turns it into
        // PNG with the descriptor and offers it; answers whether that started.
        std::function<bool(std::function<QImage()> make)> share;
        // A stroke in progress blocks the toggles.
        std::function<bool()> inStroke;
    };

    // Builds the panel and adds it to `mainView`; null (and nothing shown)
    // when the layer-2 tile cannot be had.
    static std::shared_ptr<LayerExportPanel> open(View& mainView, Hooks hooks);
    explicit LayerExportPanel(Hooks hooks);

    // addLayer0:, addLayer1:, addLayer2: (button 0 stands for layer 2).
    void addLayer(int button);
    // Shares the chosen layers, composed when the export asks for them;
    // false when no export started.
    bool triggerLayerExport();
    // The close cross: away without exporting.
    void close();

    bool isOpen() const;
    // The layer a button stands for.
    static int layerOfButton(int button) { return 2 - button; }
    const std::shared_ptr<View>& expLayers() const { return m_panel; }
    Button* button(int index) const { return m_buttons[static_cast<size_t>(index)].get(); }
    ImageView* layerView(int index) const { return m_layerViews[static_cast<size_t>(index)].get(); }
    Button* startExport() const { return m_startExport.get(); }
    std::array<bool, 3> chosenLayers() const;

private:
    void build(View& mainView, const std::array<QImage, 3>& tiles);

    Hooks m_hooks;
    std::shared_ptr<View> m_panel;
    std::array<std::shared_ptr<Button>, 3> m_buttons;
    std::array<std::shared_ptr<ImageView>, 3> m_layerViews;
    std::shared_ptr<Button> m_startExport;
};

} // namespace rodozidi
