/*
 * Connects the export commands, the export panels, the companion hand-off and the outside links to
 * the main view controller through three small adapters. The adapters keep a reference to the
 * controller and read it at each call, so a changed mode or a replaced store counts from the next
 * request on. The commands and the panels depend on each other: the commands are built first over
 * their host, then the panels over the commands, and last the host receives the panels. A press on
 * the export button goes to the panels, and the menu they return is held here. The gallery
 * receives its host in the constructor and gives it up in the destructor.
 */
#include "app/MainExport.h"

#include "platform/RatingPrompt.h"
#include "app/RodozidiViewController.h"
#include "export/CompanionHandoff.h"
#include "export/EggExportPanel.h"
#include "export/ExportCommands.h"
#include "export/ExportPanelHost.h"
#include "export/ExportPanels.h"
#include "export/OutsideLinks.h"
#include "export/PhotoShareHelper.h"
#include "modes/ModeControls.h"
#include "paint/document/SlotStore.h"
#include "modes/SphereMode.h"
#include "paint/gallery/GalleryController.h"
#include "paint/gallery/GalleryHost.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

namespace rodozidi {

class MainExport::PanelHost final : public ExportPanelHost {
public:
    explicit PanelHost(RodozidiViewController& c) : m_c(c) {}
    MyPaintViewProt* paintView() override { return m_c.myPaintView.get(); }
    View* mainView() override { return m_c.view().get(); }
    bool iPhone() override { return m_c.iPhone; }
    bool specialAccess() override { return m_c.specialAccess; }
    void takePicture6() override
    {
        if (m_c.gallery)
            m_c.gallery->takePicture6();
    }

private:
    RodozidiViewController& m_c;
};

class MainExport::CommandHost final : public ExportHost {
public:
    CommandHost(RodozidiViewController& c, RatingPrompt* rating, CompanionOptions device)
        : m_c(c), m_rating(rating), m_device(device)
    {
    }
    // Set after construction, since the panels need the commands and the commands need this host.
    // It is null in between, and specialForEggs then does nothing.
    ExportPanels* panels { nullptr };

    MyPaintViewProt* paintView() override { return m_c.myPaintView.get(); }
    SlotStorePaint* documentPaint() override
    {
        // The store is fetched anew at each call, so the one m_paint follows a store the
        // controller has replaced. The result points to a member and must not outlive this host.
        m_paint.store = m_c.store;
        return m_c.store ? &m_paint : nullptr;
    }
    SymmetryDescriptorInputs descriptorInputs() override
    {
        // Fields whose source is absent keep the defaults of SymmetryDescriptorInputs.
        SymmetryDescriptorInputs in;
        in.proActive = m_c.proActive;
        if (m_c.myControls)
            in.selectedGroup = m_c.myControls->selectedGroup;
        if (const ModeControls* mode = m_c.modeControls.get()) {
            in.rosetteMode = mode->rosetteOn();
            in.rosetteN = mode->rosetteOrder();
            const auto mirror = mode->rosetteMirrorButton();
            in.rosetteMir = mirror && mirror->isSelected();
            in.hyperbolicSelected = hyperbolicSelected();
            const int variant = mode->selectedVariant();
            // At most one flag is set: variant 2 gives false, false, true, false, and a value
            // outside 0 to 3 gives four times false.
            in.variationSelected = { variant == 0, variant == 1, variant == 2, variant == 3 };
        }
        return in;
    }
    bool sphereActive() override { return m_c.sphereActive; }
    bool hyperbolicSelected() override
    {
        const auto disc = m_c.modeControls ? m_c.modeControls->hyperbolicButton() : nullptr;
        return disc && disc->isSelected();
    }
    bool eggSelected() override
    {
        return m_c.modeControls && m_c.modeControls->reallyEgg();
    }
    void specialForEggs() override
    {
        if (panels)
            panels->specialForEggs();
    }
    void significantEvent() override
    {
        if (m_rating)
            m_rating->userDidSignificantEvent(false);
    }
    View* shareView() override { return m_c.view().get(); }
    std::optional<Rect> exportPosition() override
    {
        if (m_c.iPhone)
            return std::nullopt;
        // The qualified name is needed: inside the class the member of the same name hides the
        // free function, and the call would not compile.
        return rodozidi::exportPosition(m_c.portrait, m_c.proActive);
    }
    // The main screen takes no action when a share target is chosen.
    std::weak_ptr<DocumentInteractionDelegate> shareDelegate() override { return {}; }
    CompanionOptions companionOptions() override
    {
        // A copy, so the stored device options stay as they were given while the phone flag comes
        // from the controller.
        CompanionOptions options = m_device;
        options.iPhone = m_c.iPhone;
        return options;
    }

private:
    // Writes the running drawing's journal and thumbnail before a hand-off.
    struct StorePaint final : SlotStorePaint {
        PaintDocumentStore* store { nullptr };
        int numbStrokes() override { return store ? store->strokeCount() : 0; }
        void writeFullData() override
        {
            if (store)
                store->journal().writeFullData();
        }
    };

    RodozidiViewController& m_c;
    RatingPrompt* m_rating;
    CompanionOptions m_device;
    StorePaint m_paint;
};

// What the gallery asks of the main screen.
class MainExport::GalleryLinks final : public GalleryHost {
public:
    GalleryLinks(MainExport& owner, RodozidiViewController& c, RatingPrompt* rating)
        : m_owner(owner), m_c(c), m_rating(rating)
    {
    }
    std::shared_ptr<View> penStatePanel() override { return m_c.controlsPanel.lock(); }
    bool isPortrait() const override { return m_c.portrait; }
    bool sphereActive() const override { return m_c.sphereActive; }
    void weakTurnOffSphere() override
    {
        if (m_c.modeControls)
            m_c.modeControls->sphereMode().weakTurnOffSphere();
    }
    void significantEvent() override
    {
        if (m_rating)
            m_rating->userDidSignificantEvent(false);
    }
    void dismissMenus() override { m_owner.dismissMenu(); }

private:
    MainExport& m_owner;
    RodozidiViewController& m_c;
    RatingPrompt* m_rating;
};

// Members are initialised in their order of declaration, so m_links exists when m_companion takes
// it. Destruction runs the other way: panels and commands go before the hosts they were built on.
MainExport::MainExport(RodozidiViewController& c, RatingPrompt* rating, CompanionOptions device)
    : m_panelHost(std::make_unique<PanelHost>(c))
    , m_commandHost(std::make_unique<CommandHost>(c, rating, device))
    , m_links(std::make_unique<OutsideLinks>(OutsideAddresses::fromBundle(), UrlOpener::shared(), rating))
    , m_companion(std::make_unique<CompanionHandoff>(UserDefaults::sharedSuite(), *m_links))
{
    // A helper already there is kept. One must exist before the commands take it by reference
    // below.
    if (!c.instagram)
        c.instagram = std::make_shared<PhotoShareHelper>();
    m_commands = std::make_unique<ExportCommands>(*m_commandHost, *c.instagram, UserDefaults::standard(),
                                                  m_companion.get());
    m_panels = std::make_unique<ExportPanels>(*m_panelHost, *m_commands, UserDefaults::standard());
    m_commandHost->panels = m_panels.get();
    m_galleryLinks = std::make_unique<GalleryLinks>(*this, c, rating);
    // Remembered so that the destructor clears the host on the very gallery that received it.
    m_gallery = c.gallery;
    if (m_gallery)
        m_gallery->setHost(m_galleryLinks.get());
}

MainExport::~MainExport()
{
    // The body runs before the members are destroyed, so the gallery lets go of m_galleryLinks
    // while it still exists.
    if (m_gallery)
        m_gallery->setHost(nullptr);
}

void MainExport::dismissMenu()
{
    // The sender is held weakly and may be gone, or be a view that is no button; both cases skip
    // the unselecting.
    if (auto button = std::dynamic_pointer_cast<Button>(m_menuSender.lock()))
        button->setSelected(false);
    if (m_menu && m_menu->isPresented())
        m_menu->dismiss(true);
}

void MainExport::takePicture(const std::shared_ptr<View>& sender)
{
    // An open menu is closed before the assignment below drops the reference that keeps it alive.
    if (m_menu && m_menu->isPresented())
        m_menu->dismiss(false);
    m_menu = m_panels->takePicture(sender);
    // Stored even when the menu was refused, so dismissMenu can still unselect the button.
    m_menuSender = sender;
}

} // namespace rodozidi
