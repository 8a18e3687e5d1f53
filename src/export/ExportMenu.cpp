/*
 * Turns a fixed list of entries into an action sheet and routes the chosen one back to the caller
 * as a command. presentExportMenu takes the list from exportMenuEntries and gives each entry its
 * own handler around the caller's callback. It does not consult exportMenuRefused, so the caller
 * has to check that first.
 */
#include "export/ExportMenu.h"

#include "paint/PaintViewProperties.h"
#include "platform/LocalizedStrings.h"
#include "platform/View.h"

namespace rodozidi {

std::vector<ExportMenuEntry> exportMenuEntries(bool iPhone)
{
    std::vector<ExportMenuEntry> entries {
        { "Otherpublish", AlertActionStyle::Default, ExportMenuCommand::SharePicture },
        { "OtherpublishTile", AlertActionStyle::Default, ExportMenuCommand::ShareTile },
        { "ExportTileRawAir", AlertActionStyle::Default, ExportMenuCommand::ExchangeText },
    };
    // Layers sits between the exchange text and the preferences, so a tablet gets eight entries
    // and a phone seven, both ending with cancel.
    if (!iPhone)
        entries.push_back({ "ExportLayers", AlertActionStyle::Default, ExportMenuCommand::Layers });
    entries.push_back({ "ExportPrefs", AlertActionStyle::Default, ExportMenuCommand::Preferences });
    entries.push_back({ "ExportTileMorvane", AlertActionStyle::Default, ExportMenuCommand::Companion });
    entries.push_back({ "SaveLoad", AlertActionStyle::Default, ExportMenuCommand::Gallery });
    entries.push_back({ "cancel", AlertActionStyle::Cancel, ExportMenuCommand::Cancel });
    return entries;
}

bool exportMenuRefused(const PaintViewProperties& properties)
{
    return properties.inStroke || properties.geomode || properties.fullBlock;
}

std::shared_ptr<AlertController> presentExportMenu(View& host, const std::shared_ptr<View>& sender, bool iPhone,
                                                   std::function<void(ExportMenuCommand)> run)
{
    auto menu = AlertController::create(localized(kExportMenuTitleKey), "", AlertStyle::ActionSheet);
    // The anchor is taken from the sender's own bounds, so a null sender skips it, as a phone
    // does.
    if (!iPhone && sender)
        menu->setPopoverAnchor(sender, sender->bounds(), PopoverArrow::Any);
    for (const ExportMenuEntry& entry : exportMenuEntries(iPhone)) {
        std::function<void()> handler;
        // Cancel keeps an empty handler. The others capture copies of the callback and the
        // command, since the entry list is gone once this function returns.
        if (entry.command != ExportMenuCommand::Cancel)
            handler = [run, command = entry.command] {
                if (run)
                    run(command);
            };
        menu->addAction({ localized(entry.titleKey), entry.style, std::move(handler) });
    }
    menu->present(host, true);
    return menu;
}

} // namespace rodozidi
