// The export button's side of the main view controller: the export menu and
// the three panels it reaches (layer export, export preferences, egg export),
// over the export commands. The main screen makes one for the run and calls
// takePicture from its export button.
#pragma once

#include "export/ExportMenu.h"

#include <memory>

namespace rodozidi {

class AlertController;
class EggExportPanel;
class EggExportPort;
class ExportCommands;
class ExportPanelHost;
class ExportPreferencesPanel;
class LayerExportPanel;
class UserDefaults;
class View;

class ExportPanels {
public:
    // A null egg port means the paint view's own (the Metal-like engine's view).
    ExportPanels(ExportPanelHost& host, ExportCommands& commands, UserDefaults& defaults,
                 std::unique_ptr<EggExportPort> eggPort = {});
    ~ExportPanels();

    // takePicture:: the menu, anchored at the sender on tablets; null when it
    // is refused. The phone tool bar's takePictureiPhone: hands its sender on.
    std::shared_ptr<AlertController> takePicture(const std::shared_ptr<View>& sender);
    std::shared_ptr<AlertController> takePictureiPhone(const std::shared_ptr<View>& sender)
    {
        return takePicture(sender);
    }
    // What a menu entry runs (a nil sender: nothing depends on one).
    void run(ExportMenuCommand command);

    // exportLayers:, preferences:, specialForEggs.
    void exportLayers();
    void preferences();
    void specialForEggs();

    // The latest panels (null before their first opening).
    const std::shared_ptr<LayerExportPanel>& expLayers() const { return m_layers; }
    const std::shared_ptr<ExportPreferencesPanel>& expPreferences() const { return m_preferences; }
    const std::shared_ptr<EggExportPanel>& eggPanel() const { return m_egg; }

private:
    bool refused(bool geometryToo) const;

    ExportPanelHost& m_host;
    ExportCommands& m_commands;
    UserDefaults& m_defaults;
    std::unique_ptr<EggExportPort> m_eggPort;
    std::shared_ptr<LayerExportPanel> m_layers;
    std::shared_ptr<ExportPreferencesPanel> m_preferences;
    std::shared_ptr<EggExportPanel> m_egg;
    // The menu's entries run after it closes; they check this is still alive.
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};

} // namespace rodozidi
