/*
 * Opens the export menu and carries out its choice, either through the export commands or by
 * opening a panel. The menu, the layer panel and the preferences first pass refused(), which also
 * ensures that mainView() may be dereferenced after it; the egg panel checks only for the main
 * view. The layer and egg panels hand their pictures back through callbacks that end in the
 * commands' shareImage, so these exports share its one-at-a-time rule.
 */
#include "export/ExportPanels.h"

#include "export/EggExportPanel.h"
#include "export/ExportCommands.h"
#include "export/ExportPanelHost.h"
#include "export/ExportPreferencesPanel.h"
#include "export/LayerExportPanel.h"
#include "paint/MyPaintViewProt.h"
#include "platform/AlertController.h"
#include "platform/View.h"

namespace rodozidi {

ExportPanels::ExportPanels(ExportPanelHost& host, ExportCommands& commands, UserDefaults& defaults,
                           std::unique_ptr<EggExportPort> eggPort)
    : m_host(host), m_commands(commands), m_defaults(defaults), m_eggPort(std::move(eggPort))
{
    // The port gets a callback rather than a view pointer, so a paint view that the host creates
    // later is still found.
    if (!m_eggPort)
        m_eggPort = paintViewEggPort([&host] { return host.paintView(); });
}

ExportPanels::~ExportPanels() = default;

bool ExportPanels::refused(bool geometryToo) const
{
    MyPaintViewProt* view = m_host.paintView();
    if (!view || !m_host.mainView())
        return true;
    const PaintViewProperties& p = view->properties();
    // Shape editing blocks only the menu: with geomode alone set, refused(true) is true and
    // refused(false) is false.
    return geometryToo ? exportMenuRefused(p) : (p.inStroke || p.fullBlock);
}

std::shared_ptr<AlertController> ExportPanels::takePicture(const std::shared_ptr<View>& sender)
{
    if (refused(true))
        return nullptr;
    // A raw this cannot tell that its object is gone. Once m_alive is destroyed, lock() gives null
    // and a late choice is dropped.
    std::weak_ptr<int> alive = m_alive;
    return presentExportMenu(*m_host.mainView(), sender, m_host.iPhone(), [this, alive](ExportMenuCommand command) {
        if (alive.lock())
            run(command);
    });
}

void ExportPanels::run(ExportMenuCommand command)
{
    switch (command) {
    case ExportMenuCommand::SharePicture: m_commands.takePicture3Share(); break;
    case ExportMenuCommand::ShareTile: m_commands.takeTile3Share(); break;
    case ExportMenuCommand::ExchangeText: m_commands.takePictureExportDataAirDrop(); break;
    case ExportMenuCommand::Layers: exportLayers(); break;
    case ExportMenuCommand::Preferences: preferences(); break;
    case ExportMenuCommand::Companion: m_commands.takePicture4Morvane(); break;
    case ExportMenuCommand::Gallery: m_host.takePicture6(); break;
    case ExportMenuCommand::Cancel: break;
    }
}

void ExportPanels::exportLayers()
{
    // Checked again although the menu was allowed to open, since a stroke may have begun or the
    // view gone by the time an entry runs.
    if (refused(false))
        return;
    // A panel still open from before goes: its buttons would act on the new one's choice.
    if (m_layers)
        m_layers->close();
    LayerExportPanel::Hooks hooks;
    // The hooks look the paint view up on each call instead of keeping the pointer that refused()
    // saw; without a view the tile grab reports a failure.
    hooks.tiles = [this](int layer) {
        MyPaintViewProt* view = m_host.paintView();
        return view ? view->glToUIImageTileLayer(layer) : GrabResult::failure("no paint view");
    };
    hooks.share = [this](std::function<QImage()> make) { return m_commands.shareImage(std::move(make)); };
    hooks.inStroke = [this] {
        MyPaintViewProt* view = m_host.paintView();
        return view && view->properties().inStroke;
    };
    m_layers = LayerExportPanel::open(*m_host.mainView(), std::move(hooks));
}

void ExportPanels::preferences()
{
    if (refused(false))
        return;
    // This pointer keeps the panel working: its controls refer to it weakly and do nothing once it
    // is destroyed.
    m_preferences = ExportPreferencesPanel::open(*m_host.mainView(), m_defaults, m_host.iPhone(), m_host.specialAccess());
}

void ExportPanels::specialForEggs()
{
    if (!m_host.mainView())
        return;
    // Built on first use and then reused, unlike the other two panels, so it keeps the phone flag
    // it was given the first time.
    if (!m_egg)
        m_egg = std::make_shared<EggExportPanel>(
            *m_eggPort, [this](std::function<QImage()> make) { return m_commands.shareImage(std::move(make)); },
            m_host.iPhone());
    m_egg->specialForEggs(*m_host.mainView());
}

} // namespace rodozidi
