// The export button's menu: an action sheet (a popover at the button on
// tablets) whose entries each run one export command of the main view
// controller. It holds no state; it is built anew on every press.
#pragma once

#include "platform/AlertController.h"

#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

struct PaintViewProperties;
class View;

enum class ExportMenuCommand {
    SharePicture, // takePicture3Share:
    ShareTile,    // takeTile3Share:
    ExchangeText, // takePictureExportDataAirDrop:
    Layers,       // exportLayers:
    Preferences,  // preferences:
    Companion,    // takePicture4Morvane:
    Gallery,      // takePicture6:
    Cancel,       // closes the menu only
};

struct ExportMenuEntry {
    const char* titleKey;
    AlertActionStyle style;
    ExportMenuCommand command;
};

inline constexpr const char* kExportMenuTitleKey = "ExportTitle";

// The entries in their order; phones have no layer export.
std::vector<ExportMenuEntry> exportMenuEntries(bool iPhone);

// A stroke, a shape being edited or a blocked canvas keeps the menu shut.
bool exportMenuRefused(const PaintViewProperties& properties);

// Builds the menu with localised titles and presents it on `host` (anchored
// at `sender` on tablets); `run` gets the chosen entry's command after the
// menu has closed, never for the cancel entry.
std::shared_ptr<AlertController> presentExportMenu(View& host, const std::shared_ptr<View>& sender, bool iPhone,
                                                   std::function<void(ExportMenuCommand)> run);

} // namespace rodozidi
