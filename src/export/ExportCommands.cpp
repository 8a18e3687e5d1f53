#include "export/ExportCommands.h"

#include "export/PhotoShareHelper.h"
#include "export/PngDocumentMetadata.h"
#include "paint/MyPaintViewProt.h"
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/ExchangeText.h"
#include "paint/document/SlotStore.h"
#include "paint/document/ThumbnailCodec.h"
#include "paint/render/ImageGrabbing.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <chrono>

namespace rodozidi {

namespace {

constexpr const char* kTransparentBack = "transparentBack";
constexpr const char* kShareCaption = "made with #wendelo";
constexpr int kRosetteGroup = 20;

using Grab = GrabResult (MyPaintViewProt::*)();

struct GrabPair {
    Grab transparent;
    Grab opaque;
};

} // namespace

ExportImage grabForExport(MyPaintViewProt& view, ExportImageKind kind, bool transparentBack, bool projected)
{
    GrabPair pair { &MyPaintViewProt::glToUIImageTileTransp, &MyPaintViewProt::glToUIImageTile };
    if (kind == ExportImageKind::Picture) {
        if (projected)
            pair = { &MyPaintViewProt::glToUIImageSphereTransp, &MyPaintViewProt::glToUIImageSphere };
        else if (view.symmetry().group != kRosetteGroup)
            pair = { &MyPaintViewProt::glToUIImageTransp, &MyPaintViewProt::glToUIImage };
    }
    ExportImage out;
    if (transparentBack) {
        GrabResult grab = (view.*pair.transparent)();
        if (grab.ok()) {
            out.image = imageFromGrab(grab.image);
            return out;
        }
        // The OpenGL ES engine has no transparent grabs: share the opaque image
        // rather than an empty file.
        logWarning("No transparent image (%s); exporting the opaque one", grab.error.c_str());
        out.opaqueFallback = true;
    }
    GrabResult grab = (view.*pair.opaque)();
    if (!grab.ok()) {
        out.error = grab.error.empty() ? "the engine made no image" : grab.error;
        return out;
    }
    out.image = imageFromGrab(grab.image);
    return out;
}

std::string exchangeTextOfFolder(const std::string& folder)
{
    const std::string base = folder + "/";
    ExchangeText text;
    text.strokeText = AtomicFile::read(base + DocumentJournal::kStrokeFile).value_or(std::string {});
    text.groupText = AtomicFile::read(base + DocumentJournal::kGroupFile).value_or(std::string {});
    // A missing or unreadable thumbnail leaves the field empty.
    if (const auto png = AtomicFile::read(base + DocumentJournal::kThumbnailFile)) {
        QImage thumbnail;
        if (thumbnail.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<qsizetype>(png->size()),
                                   "PNG"))
            text.thumbnailText = imageToNSString(thumbnail);
        else
            logWarning("The thumbnail %s does not decode; the exchange text carries none",
                       DocumentJournal::kThumbnailFile);
    }
    return text.compose();
}

std::string exchangeFileName(long long seconds) { return "Wendelo_" + std::to_string(seconds) + ".qila"; }

ExportCommands::ExportCommands(ExportHost& host, PhotoShareHelper& share, UserDefaults& defaults,
                               CompanionHandoff* companion, Seconds seconds)
    : m_host(host), m_share(share), m_defaults(defaults), m_companion(companion), m_seconds(std::move(seconds))
{
    if (!m_seconds)
        m_seconds = [] {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
}

bool ExportCommands::inStroke()
{
    MyPaintViewProt* view = m_host.paintView();
    return view && view->properties().inStroke;
}

std::string ExportCommands::descriptor()
{
    SymmetryDescriptorInputs in = m_host.descriptorInputs();
    if (MyPaintViewProt* view = m_host.paintView()) {
        const SymmetryEngine& sym = view->symmetry();
        in.rosetteMode = sym.rosetteMode;
        in.rosetteMir = sym.rosetteMir;
        in.rosetteN = sym.rosetteN;
    }
    return symmetryDescriptor(in);
}

bool ExportCommands::sharePng(const ExportImage& picture)
{
    if (picture.image.isNull()) {
        logError("Nothing exported: %s", picture.error.c_str());
        return false;
    }
    const std::string png = addMetaDataFull(picture.image, descriptor());
    if (png.empty())
        return false;
    return m_share.postDataImage(png, std::string(kShareCaption), m_host.shareView(), m_host.shareDelegate(),
                                 m_host.exportPosition());
}

bool ExportCommands::shareImage(const QImage& image)
{
    ExportImage picture;
    picture.image = image;
    picture.error = "no image";
    return sharePng(picture);
}

void ExportCommands::takePicture3Share()
{
    if (inStroke())
        return;
    postToOther();
    m_host.significantEvent();
}

void ExportCommands::takeTile3Share()
{
    if (inStroke())
        return;
    postTileToOther();
}

bool ExportCommands::postToOther()
{
    if (inStroke() || !m_host.paintView())
        return false;
    const bool transparent = m_defaults.boolForKey(kTransparentBack);
    if (m_host.eggSelected()) {
        m_host.specialForEggs();
        return false;
    }
    const bool projected = m_host.sphereActive() || m_host.hyperbolicSelected();
    return sharePng(grabForExport(*m_host.paintView(), ExportImageKind::Picture, transparent, projected));
}

bool ExportCommands::postTileToOther()
{
    if (inStroke() || !m_host.paintView())
        return false;
    const bool transparent = m_defaults.boolForKey(kTransparentBack);
    return sharePng(grabForExport(*m_host.paintView(), ExportImageKind::Tile, transparent, false));
}

bool ExportCommands::takePictureExportDataAirDrop()
{
    if (inStroke())
        return false;
    SlotStorePaint* paint = m_host.documentPaint();
    if (paint)
        paint->writeFullData();
    const long long seconds = m_seconds();
    const std::string text = exchangeTextOfFolder(m_share.folder());
    return m_share.postFile(text, exchangeFileName(seconds), m_host.shareView(), m_host.shareDelegate(),
                            m_host.exportPosition());
}

bool ExportCommands::takePicture4Morvane()
{
    if (inStroke() || !m_companion || !m_host.paintView())
        return false;
    m_host.significantEvent();
    MyPaintViewProt& view = *m_host.paintView();
    const ExportImage tile = grabForExport(view, ExportImageKind::Tile, false, false);
    if (tile.image.isNull()) {
        logError("No tile for the companion: %s", tile.error.c_str());
        return false;
    }
    SymmetryDescriptorInputs in = m_host.descriptorInputs();
    std::string type = descriptor();
    if (m_defaults.boolForKey("design"))
        type = view.symmetry().who + ";" + symmetryVariant(in);
    return m_companion->handOff(tile.image, type, m_host.companionOptions());
}

} // namespace rodozidi
