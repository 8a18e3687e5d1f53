// The export button's side of the main screen: the share helper, the links
// to the companion app, the export commands and the export menu with its
// panels, over the main view controller as their host.
#pragma once

#include "export/CompanionHandoff.h"

#include <memory>

namespace rodozidi {

class AlertController;
class GalleryController;
class ExportCommands;
class ExportPanels;
class OutsideLinks;
class RatingPrompt;
class RodozidiViewController;
class View;

class MainExport {
public:
    // The launcher's rating prompt (may be null) counts the exports as significant events.
    // `device` gives the companion the screen's scale and the large-tablet flag.
    MainExport(RodozidiViewController& controller, RatingPrompt* rating, CompanionOptions device);
    ~MainExport();
    MainExport(const MainExport&) = delete;
    MainExport& operator=(const MainExport&) = delete;

    // The export button (tablets) and the phone tool bar's: opens the menu at the sender.
    void takePicture(const std::shared_ptr<View>& sender);
    void takePictureiPhone(const std::shared_ptr<View>& sender) { takePicture(sender); }
    // The menu opened last (null when it was refused).
    const std::shared_ptr<AlertController>& menu() const { return m_menu; }

    ExportCommands& commands() { return *m_commands; }
    ExportPanels& panels() { return *m_panels; }
    // The addresses the program opens (the store's rating page among them).
    OutsideLinks& links() { return *m_links; }

private:
    class PanelHost;
    class CommandHost;
    class GalleryLinks;
    // Unselects the button that opened the menu and closes the menu if it is open.
    void dismissMenu();

    std::unique_ptr<PanelHost> m_panelHost;
    std::unique_ptr<CommandHost> m_commandHost;
    std::unique_ptr<OutsideLinks> m_links;
    std::unique_ptr<CompanionHandoff> m_companion;
    std::unique_ptr<ExportCommands> m_commands;
    std::unique_ptr<ExportPanels> m_panels;
    // Popovers do not keep their controller: the menu's entries need it alive until chosen.
    std::shared_ptr<AlertController> m_menu;
    std::weak_ptr<View> m_menuSender;
    // The gallery this object answers for (it outlives this object).
    GalleryController* m_gallery { nullptr };
    std::unique_ptr<GalleryLinks> m_galleryLinks;
};

} // namespace rodozidi
