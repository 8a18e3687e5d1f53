/*
 * Moves a document's settings and strokes from their texts into the store and the engine, and
 * passes the reader's requests on to the engine and the controls. m_settings is the working copy
 * in between: the reader fills it, pushSettings writes it to the engine, and pullSettings takes
 * back the two values the engine side may change. A load with replay reads the settings at once,
 * then reads the strokes inside the redraw against a snapshot, and makes the thumbnail when the
 * store is idle. The master can be absent, so calls to it are guarded.
 */
#include "paint/replay/DocumentLoader.h"

#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"
#include "symmetry/GroupSwitch.h"

#include <algorithm>

namespace rodozidi {

DocumentLoader::DocumentLoader(PaintDocumentStore& store)
    : m_store(store)
    , m_engine(store.engine())
{
}

// Overwrites the engine's values with m_settings. A change made on the engine's side has to be
// pulled, or written to m_settings too, before the next push, or it is lost.
void DocumentLoader::pushSettings()
{
    PaintViewProperties& p = m_engine.properties();
    SymmetryEngine& sym = m_engine.symmetry();
    const DocumentSettings& s = m_settings;
    m_store.storageVersion = s.storageVersion;
    m_engine.compatibilityFactor = s.compatibilityFactor;
    m_engine.bred = s.bred;
    m_engine.bgreen = s.bgreen;
    m_engine.bblue = s.bblue;
    m_engine.backtexturenumb = s.backtexturenumb;
    sym.shear = s.shear;
    sym.squeeze = s.squeeze;
    sym.squareRosettes = s.squareRosettes;
    sym.setDesignGrid(s.designGrid);
    p.emboss = s.emboss;
    p.embossPhong = s.embossPhong;
    p.embossSensivity = s.embossSensivity;
    p.embossDepth = s.embossDepth;
    p.embossSource = s.embossSource;
    p.embossX = s.embossX;
    p.embossY = s.embossY;
    p.embossGravity = s.embossGravity;
}

// Takes back only the square rosettes flag and the design grid. The other pushed fields keep the
// value m_settings holds.
void DocumentLoader::pullSettings()
{
    const SymmetryEngine& sym = m_engine.symmetry();
    m_settings.squareRosettes = sym.squareRosettes;
    m_settings.designGrid = static_cast<int>(sym.designGrid);
}

DocumentReaderOptions DocumentLoader::readerOptions() const
{
    DocumentReaderOptions options;
    options.eggView = m_engine.isMetal();
    options.touch3D = m_engine.properties().touch3D;
    options.journal = true;
    return options;
}

// Reads both texts in the calling thread with this loader as the port, so the reader's requests
// reach the engine and the controls while it runs. The final push carries over settings read after
// the last such request.
void DocumentLoader::reconstructFromBothFiles(const std::optional<std::string>& groupText, const std::string& strokeText)
{
    // Starts from the store's settings, so a field the texts do not set keeps the document's
    // present value.
    m_settings = m_store.documentSettings();
    DocumentReader reader(m_settings, m_store.lists(), *this, readerOptions());
    reader.reconstructFromBothFiles(
        groupText ? std::optional<std::string_view>(*groupText) : std::nullopt, strokeText);
    pushSettings();
}

namespace {

// What the strokes of a document ask of the engine, taken on the main
// thread for a reader on the engine's queue; nothing else reaches the engine.
class SnapshotPort final : public DetachedReaderPort {
public:
    SnapshotPort(int group, std::vector<float> symmetry)
        : m_group(group)
        , m_symmetry(std::move(symmetry))
    {
    }
    int currentGroup() override { return m_group; }
    std::vector<float> additionalData() override { return m_symmetry; }

private:
    int m_group;
    std::vector<float> m_symmetry;
};

} // namespace

// Loads in two phases, settings here and strokes in the redraw. Both callbacks capture this, so
// the loader must outlive the queued work.
void DocumentLoader::loadAndReplay(const std::optional<std::string>& groupText, std::string strokeText,
                                   const std::function<void()>& beforeReplay)
{
    m_settings = m_store.documentSettings();
    {
        DocumentReader reader(m_settings, m_store.lists(), *this, readerOptions());
        reader.reconstructSettings(groupText ? std::optional<std::string_view>(*groupText) : std::nullopt);
    }
    // Has to precede the redraw, so that the engine already has the document's settings when the
    // replay begins.
    pushSettings();
    // Bundles what the stroke reader needs as copies, so that it shares neither m_settings nor the
    // live port with the main thread.
    struct StrokeRead {
        DocumentSettings settings;
        SnapshotPort port;
        DocumentReaderOptions options;
        std::string text;
    };
    // Built only after the settings were read, so the snapshot holds the group and symmetry data
    // of the new document. The shared pointer keeps the bundle alive until the queued callback has
    // run.
    auto read = std::make_shared<StrokeRead>(
        StrokeRead { m_settings, SnapshotPort(currentGroup(), additionalData()), readerOptions(), std::move(strokeText) });
    // The journal is rewritten from the strokes read there, before the
    // replay; the thumbnail follows the finished picture.
    m_store.fullRedraw().redraw(beforeReplay, [this, read] {
        DocumentReader(read->settings, m_store.lists(), read->port, read->options).reconstructFromString(read->text, true);
        read->text = {};
        m_store.journal().writeLoadedData();
    });
    m_store.whenIdle([this] { m_store.createThmb(); });
}

// May run after the caller has returned, so the lambda takes both texts by value.
void DocumentLoader::doRecoverFromGroup(const std::optional<std::string>& groupText, const std::string& strokeText)
{
    // Never replace the stroke list under a running replay.
    m_store.whenIdle([this, groupText, strokeText] {
        if (DocumentMaster* master = m_store.master())
            master->emptyTrashSymbol();
        loadAndReplay(groupText, strokeText);
    });
}

// ---------------------------------------------------------------- the engine and the controls

void DocumentLoader::clearBack()
{
    // The engine clears with its own copy of the background settings, so what the reader has just
    // put into m_settings is pushed first. The same goes for the other requests here that begin
    // with a push.
    pushSettings();
    m_engine.clearBack();
}

void DocumentLoader::setTexture(int paper)
{
    pushSettings();
    m_engine.setTexture(paper);
}

std::vector<float> DocumentLoader::additionalData()
{
    const SymmetryRecord r = m_engine.symmetry().additionalData();
    return { r.begin(), r.end() };
}

int DocumentLoader::currentGroup() { return m_engine.symmetry().group; }

GroupHandOff DocumentLoader::currentHandOff()
{
    const SymmetryEngine& sym = m_engine.symmetry();
    const GroupSettings g = m_store.groupSettings();
    // The sphere code comes from the stored group settings, the rest from the live engine. The
    // values are matched by position, so their order must follow the fields of GroupHandOff.
    return { sym.group, sym.colorVar, g.sphereCode, sym.rosetteMir, sym.rosetteN, sym.squareRosettes,
        m_engine.backtexturenumb };
}

// Works on the engine it is given and leaves m_settings alone. After the reduction by 200, a code
// of 0 to 99 is a sphere type, one above 100 a hyperbolic mode, and a negative one or exactly 100
// leaves the plane. So 203 gives sphere type 3, 250 is clamped to type 4, and 102 gives hyperbolic
// mode 1.
void DocumentLoader::applySymmetry(PaintViewEngine& engine, const GroupHandOff& h)
{
    PaintViewProperties& p = engine.properties();
    SymmetryEngine& sym = engine.symmetry();
    int sphere = h.sphere;
    // 200 + sphereType: the egg, also over the cube (200).
    if (sphere >= 200)
        sphere -= 200;
    // Both flags are cleared first, because the branches below only switch them on.
    p.showSphere = false;
    p.showHyperbolic = false;
    // The hyperbolic variants draw with colour mode 0.
    sym.colorVar = clampColorVariant(sphere > 100 ? 0 : h.colorVar);
    sym.rosetteMir = h.rosetteMir;
    sym.rosetteN = clampRosetteOrder(h.rosetteN);
    sym.rosetteMode = h.group == kGroupRosette;
    if (sym.rosetteMode)
        sym.squareRosettes = h.squareRosettes;
    // Comes after the colour variant and the rosette values are set, and before setHypMode, which
    // is passed sym.group.
    sym.innerSetGroup(h.group, true);
    if (sphere >= 0 && sphere < 100) {
        p.showSphere = true;
        p.sphereType = std::clamp(sphere, 0, 4);
    } else if (sphere > 100) {
        p.showSphere = true;
        p.showHyperbolic = true;
        engine.setHypMode(std::clamp(sphere - 101, 0, 3), sym.group);
    }
}

// The push comes before applySymmetry, since it would otherwise put the old square rosettes flag
// back over the one from the hand-off. The pull afterwards keeps later pushes from doing the same.
void DocumentLoader::setGroupHandOff(const GroupHandOff& handOff)
{
    pushSettings();
    if (DocumentMaster* master = m_store.master())
        master->setReallyEgg(m_engine.isMetal() && handOff.sphere >= 200);
    applySymmetry(m_engine, handOff);
    pullSettings();
    if (DocumentMaster* master = m_store.master())
        master->showDocumentSymmetry(handOff);
}

// Writes the value to m_settings as well as to the engine. With the engine alone, the next
// pushSettings would bring the old shear back.
void DocumentLoader::setShear(double shear)
{
    m_settings.shear = shear;
    m_engine.symmetry().shear = shear;
    if (DocumentMaster* master = m_store.master())
        master->setShear(shear);
}

void DocumentLoader::setSqueeze(double squeeze)
{
    m_settings.squeeze = squeeze;
    m_engine.symmetry().squeeze = squeeze;
    if (DocumentMaster* master = m_store.master())
        master->setSqueeze(squeeze);
}

// Kept in the store and not in m_settings, so pushSettings does not touch it. The double-dense
// flag below works the same way.
void DocumentLoader::setEggRodureN(int n)
{
    m_store.eggRodureN = n;
    if (DocumentMaster* master = m_store.master())
        master->setEggRodureN(n);
}

void DocumentLoader::setEggDoubleDense(bool dense)
{
    m_store.eggDoubleDense = dense;
    if (DocumentMaster* master = m_store.master())
        master->setEggDoubleDense(dense);
}

void DocumentLoader::setDesignDefault(bool design) { UserDefaults::standard().setBool("design", design); }

void DocumentLoader::switchToDesignMode()
{
    if (DocumentMaster* master = m_store.master())
        master->switchToDesignMode();
}

void DocumentLoader::switchFromDesignMode()
{
    if (DocumentMaster* master = m_store.master())
        master->switchFromDesignMode();
}

void DocumentLoader::toolUpdate()
{
    if (DocumentMaster* master = m_store.master())
        master->toolUpdate();
}

void DocumentLoader::adaptToData()
{
    pushSettings();
    if (DocumentMaster* master = m_store.master())
        master->adaptToData();
}

void DocumentLoader::likeADaisy()
{
    logDebug("like a daisy");
    pushSettings();
    UserDefaults::standard().setBool("design", false);
    if (DocumentMaster* master = m_store.master())
        master->likeADaisy();
}

void DocumentLoader::restoreBackColor()
{
    pushSettings();
    m_engine.restoreBackColor();
}

// The store may change the design grid or the rosette flag, so the call sits between a push and a
// pull that keep both sides equal.
void DocumentLoader::setDesignMode()
{
    pushSettings();
    m_store.setDesignMode();
    pullSettings();
}

void DocumentLoader::updateGravityAnimation()
{
    if (DocumentMaster* master = m_store.master())
        master->updateGravityAnimation();
}

void DocumentLoader::turnOffLocalSym()
{
    // Unguarded: the recovery offer keeps input blocked while it loads.
    m_engine.properties().localSymMode = false;
    if (DocumentMaster* master = m_store.master())
        master->turnOffLocalSym();
}

} // namespace rodozidi
