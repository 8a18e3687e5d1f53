/*
 * Turns the current drawing into things to share: PNG pictures and tiles carrying a symmetry
 * descriptor, an exchange text of the whole document, and a tile for the companion. The spinner
 * route runs from startShare or shareImage through startProgress to makeAndEncode, which grabs on
 * the main thread and encodes on a background queue, and ends in finishShare on the main thread.
 * m_progress exists exactly while such an export runs; it blocks a second one, and the queued
 * blocks hold it weakly so they lapse once it is gone. The post and take functions that return
 * bool do their work before returning, without a spinner.
 */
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
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertController.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "symmetry/SymmetryEngine.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace rodozidi {

namespace {

constexpr const char* kTransparentBack = "transparentBack";
constexpr const char* kShareCaption = "made with #rodozidi";
// Pictures of this symmetry group are grabbed with the tile functions, see grabForExport.
constexpr int kRosetteGroup = 20;

// The spinner shows for this long before the grab holds the main thread,
// so at least one frame with it reaches the screen.
constexpr double kSpinnerLead = 0.05;

// A localised text, or the English one when the tables lack the key.
std::string text(const std::string& key, const std::string& english)
{
    const std::string found = localized(key);
    return found == key ? english : found;
}

using Grab = GrabResult (MyPaintViewProt::*)();

// Both grabs of one kind are chosen together, so the fall back to opaque shows the same subject as
// the transparent grab would have.
struct GrabPair {
    Grab transparent;
    Grab opaque;
};

} // namespace

ExportImage grabForExport(MyPaintViewProt& view, ExportImageKind kind, bool transparentBack, bool projected)
{
    // The tile pair is the default and stays for a Picture of the rosette group. Projection is
    // tested first: a projected Picture of group 20 uses the sphere pair, an unprojected one the
    // tile pair. For a Tile, projected has no effect.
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
    // Reached for an opaque request and after a failed transparent grab. Only a failure here makes
    // the export fail, and then error is never empty while image stays null.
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
    // A file that cannot be read counts as empty text, so composing goes on. The text reflects
    // what is on disk, so unsaved work has to be written before this call.
    text.strokeText = AtomicFile::read(base + DocumentJournal::kStrokeFile).value_or(std::string {});
    text.groupText = AtomicFile::read(base + DocumentJournal::kGroupFile).value_or(std::string {});
    // A missing or unreadable thumbnail leaves the field empty.
    if (const auto png = AtomicFile::read(base + DocumentJournal::kThumbnailFile)) {
        // The PNG is decoded first and the text made from the image, so damaged bytes are never
        // passed on inside the exchange text.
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

// For 1700000000 the name is rodozidi_1700000000.qila.
std::string exchangeFileName(long long seconds) { return "rodozidi_" + std::to_string(seconds) + ".qila"; }

// State of one running export. ExportCommands holds the lasting reference, so a block that can
// still lock its weak pointer on the main thread may use the plain owner pointer.
struct ExportCommands::Progress {
    ExportCommands* owner { nullptr };
    // Makes the picture on the main thread once the spinner shows.
    std::function<ExportImage()> make;
    // A dimmed cover over the share view (it takes the touches meanwhile)
    // with a box holding the spinner and a line of text.
    std::shared_ptr<View> cover;
    std::shared_ptr<ActivityIndicatorView> spinner;

    void show(View* host)
    {
        // Without a host view the export still runs, only unseen; hide copes with the empty
        // pointers.
        if (!host)
            return;
        const Rect b = host->bounds();
        cover = View::make<View>(b);
        cover->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
        cover->setBackgroundColor(Color(0, 0, 0, 0.25f));
        cover->opaque = false;
        constexpr double kBoxW = 180, kBoxH = 130;
        // Centred by hand for the present size: a host 1000 wide puts the left edge at 410. The
        // flexible margins keep it centred when the host is resized.
        auto box = View::make<View>(Rect { (b.width() - kBoxW) / 2, (b.height() - kBoxH) / 2, kBoxW, kBoxH });
        box->autoresizingMask = Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin
            | Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin;
        box->setBackgroundColor(Color(0.12f, 0.12f, 0.12f, 0.92f));
        box->setCornerRadius(14);
        box->opaque = false;
        spinner = View::make<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
        spinner->setCenter({ kBoxW / 2, 50 });
        spinner->startAnimating();
        auto label = View::make<Label>(Rect { 8, 86, kBoxW - 16, 28 });
        label->setText(text("ExportProgress", "Exporting\u2026"));
        label->setTextColor(Color(1, 1, 1));
        label->setTextAlignment(TextAlignment::Center);
        box->addSubview(spinner);
        box->addSubview(label);
        cover->addSubview(box);
        host->addSubview(cover);
    }

    void hide()
    {
        if (spinner)
            spinner->stopAnimating();
        if (cover)
            cover->removeFromSuperview();
        // Dropping the cover also makes progressView answer null.
        cover.reset();
        spinner.reset();
    }
};

ExportCommands::ExportCommands(ExportHost& host, PhotoShareHelper& share, UserDefaults& defaults,
                               CompanionHandoff* companion, Seconds seconds)
    : m_host(host), m_share(share), m_defaults(defaults), m_companion(companion), m_seconds(std::move(seconds))
{
    // Without a clock from the caller, wall-clock seconds since the epoch are used.
    if (!m_seconds)
        m_seconds = [] {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
}

ExportCommands::~ExportCommands()
{
    // The share view holds the cover too, so it would stay on screen and go on taking touches if
    // it were not removed here.
    if (m_progress)
        m_progress->hide();
}

std::shared_ptr<View> ExportCommands::progressView() const { return m_progress ? m_progress->cover : nullptr; }

bool ExportCommands::inStroke()
{
    // No view counts as not drawing, so callers that need the view test for it separately.
    MyPaintViewProt* view = m_host.paintView();
    return view && view->properties().inStroke;
}

std::string ExportCommands::descriptor()
{
    // The host supplies the basis; the three rosette values are then taken from the engine, which
    // overrides the host's whenever there is a view.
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
    // The direct route for finished pictures: encoding and offering happen within this call, and
    // failure is told by the return value and not by an alert.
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

bool ExportCommands::shareImage(PictureMaker make)
{
    // An empty function would throw when called later, after the spinner is up, so it is turned
    // away here.
    if (!make)
        return false;
    return startProgress([make = std::move(make)] {
        ExportImage picture;
        picture.image = make();
        // A null image gets a reason, which finishShare logs before it shows the alert.
        if (picture.image.isNull())
            picture.error = "no picture was made";
        return picture;
    });
}

void ExportCommands::takePicture3Share()
{
    if (inStroke())
        return;
    // The answer is ignored: the event is reported even if no export began, for instance because
    // the egg panel opened instead.
    startShare(ExportImageKind::Picture);
    m_host.significantEvent();
}

void ExportCommands::takeTile3Share()
{
    if (inStroke())
        return;
    startShare(ExportImageKind::Tile);
}

bool ExportCommands::startShare(ExportImageKind kind)
{
    // One export at a time: a second tap while one runs does nothing.
    if (inStroke() || !m_host.paintView() || m_progress)
        return false;
    // The setting is read at the tap and captured by value, so changing it during the spinner's
    // lead does not affect this export.
    const bool transparent = m_defaults.boolForKey(kTransparentBack);
    // Only a Picture is diverted to the egg panel; a Tile is grabbed as usual while the egg is
    // selected. False here means that no export is running yet.
    if (kind == ExportImageKind::Picture && m_host.eggSelected()) {
        // The egg panel's own export comes back through shareImage.
        m_host.specialForEggs();
        return false;
    }
    const bool projected = kind == ExportImageKind::Picture && (m_host.sphereActive() || m_host.hyperbolicSelected());
    return startProgress([this, kind, transparent, projected] {
        // The grab reads the engine, which belongs to this thread.
        MyPaintViewProt* view = m_host.paintView();
        ExportImage picture = view ? grabForExport(*view, kind, transparent, projected) : ExportImage {};
        if (!view)
            picture.error = "no paint view";
        return picture;
    });
}

bool ExportCommands::startProgress(std::function<ExportImage()> make)
{
    // Repeated here because shareImage arrives without passing startShare's check.
    if (m_progress)
        return false;
    m_progress = std::make_shared<Progress>();
    m_progress->owner = this;
    m_progress->make = std::move(make);
    m_progress->show(m_host.shareView());
    // A strong pointer in the delayed block would keep Progress alive after ExportCommands is
    // destroyed, leaving its owner pointer dangling.
    std::weak_ptr<Progress> weak = m_progress;
    DispatchQueue::main().asyncAfter(kSpinnerLead, [weak] {
        if (auto progress = weak.lock())
            progress->owner->makeAndEncode();
    });
    return true;
}

void ExportCommands::makeAndEncode()
{
    // Uses m_progress unchecked, so this may run only while an export is under way, and on the
    // main thread, where the picture must be made.
    const auto make = m_progress->make;
    const ExportImage picture = make();
    if (picture.image.isNull()) {
        finishShare({}, picture.error.empty() ? "no picture was made" : picture.error);
        return;
    }
    const std::string path = m_share.pathFor(PhotoShareHelper::kImageFileName);
    // The path and the descriptor are worked out on the main thread, the latter while the capture
    // list is evaluated, since it reads the engine. The background block works on its own copies
    // and touches neither this object nor a view.
    std::weak_ptr<Progress> weak = m_progress;
    // Encoding and writing a large picture take seconds; the screen goes on
    // drawing (the spinner turns) meanwhile.
    DispatchQueue::global().async([weak, image = picture.image, descriptor = descriptor(), path] {
        const std::string png = addMetaDataFull(image, descriptor);
        // Stays empty on success, which is how finishShare tells the two cases apart.
        std::string error;
        if (png.empty())
            error = "the picture could not be encoded";
        else if (!AtomicFile::write(path, png))
            error = "could not write " + path + ": " + std::strerror(errno);
        // Back to the main thread, because finishShare changes m_progress and the views.
        DispatchQueue::main().async([weak, path, error] {
            if (auto progress = weak.lock())
                progress->owner->finishShare(path, error);
        });
    });
}

void ExportCommands::finishShare(const std::string& path, const std::string& error)
{
    // The export is over before anything is offered, so a new one can start while the share is
    // still on screen.
    const std::shared_ptr<Progress> progress = std::move(m_progress);
    m_progress.reset();
    if (progress)
        progress->hide();
    // Two cases go on to the alert: an error from making or writing the picture, and a written
    // file that could not be offered.
    if (error.empty()
        && m_share.offerWritten(path, PhotoShareHelper::kImageType, std::string(kShareCaption), m_host.shareView(),
                                m_host.shareDelegate(), m_host.exportPosition()))
        return;
    logError("Nothing exported: %s", error.c_str());
    View* view = m_host.shareView();
    // With nowhere to show an alert, the log entry is the only trace.
    if (!view)
        return;
    m_failure = AlertController::create(text("ExportFailedHead", "Export failed"),
                                        text("ExportFailedText", "The picture could not be made or saved."),
                                        AlertStyle::Alert);
    m_failure->addAction({ "OK", AlertActionStyle::Cancel, {} });
    m_failure->present(*view, true);
}

bool ExportCommands::postToOther()
{
    // Neither sets nor checks m_progress: grabbing, encoding and offering are finished when this
    // returns, and the main thread is held until then.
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
    // A tile is never projected, and the egg selection is not consulted.
    return sharePng(grabForExport(*m_host.paintView(), ExportImageKind::Tile, transparent, false));
}

bool ExportCommands::takePictureExportDataAirDrop()
{
    if (inStroke())
        return false;
    SlotStorePaint* paint = m_host.documentPaint();
    // Must come before exchangeTextOfFolder, which reads the files back from disk. Without a
    // document paint, the files already there are sent as they are.
    if (paint)
        paint->writeFullData();
    // Goes only into the file name, so two exports within one second get the same name.
    const long long seconds = m_seconds();
    const std::string text = exchangeTextOfFolder(m_share.folder());
    return m_share.postFile(text, exchangeFileName(seconds), m_host.shareView(), m_host.shareDelegate(),
                            m_host.exportPosition());
}

bool ExportCommands::takePicture4Morvane()
{
    if (inStroke() || !m_companion || !m_host.paintView())
        return false;
    // Reported before the grab, so it counts even if no tile can be made.
    m_host.significantEvent();
    MyPaintViewProt& view = *m_host.paintView();
    // Opaque whatever the transparentBack setting says.
    const ExportImage tile = grabForExport(view, ExportImageKind::Tile, false, false);
    if (tile.image.isNull()) {
        logError("No tile for the companion: %s", tile.error.c_str());
        return false;
    }
    SymmetryDescriptorInputs in = m_host.descriptorInputs();
    std::string type = descriptor();
    // With this setting the full descriptor is replaced by two parts joined with a semicolon: a
    // who of A and a variant of B give A;B.
    if (m_defaults.boolForKey("design"))
        type = view.symmetry().who + ";" + symmetryVariant(in);
    return m_companion->handOff(tile.image, type, m_host.companionOptions());
}

} // namespace rodozidi
