// The export menu's commands that take the drawing out of the program: the
// picture and the tile as PNG with their symmetry, the exchange text file,
// and the tile for the companion app. The main view controller is the host;
// every file leaves through the PhotoShareHelper.
#pragma once

#include "export/CompanionHandoff.h"
#include "export/SymmetryDescriptor.h"
#include "platform/core/Geometry.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rodozidi {

class AlertController;
class DocumentInteractionDelegate;
class MyPaintViewProt;
class PhotoShareHelper;
class SlotStorePaint;
class UserDefaults;
class View;

// What the commands read of the main view controller.
class ExportHost {
public:
    virtual ~ExportHost() = default;
    virtual MyPaintViewProt* paintView() = 0;
    // Writes the current journal and thumbnail (writeFullData).
    virtual SlotStorePaint* documentPaint() = 0;
    virtual SymmetryDescriptorInputs descriptorInputs() = 0;
    virtual bool sphereActive() = 0;
    virtual bool hyperbolicSelected() = 0;
    virtual bool eggSelected() = 0;
    // The egg export panel.
    virtual void specialForEggs() = 0;
    // A significant event for the rating prompt, without letting it prompt.
    virtual void significantEvent() = 0;
    // Where offers are shown (the root view) and the anchor; none on a
    // phone, where the offer rises from the bottom.
    virtual View* shareView() = 0;
    virtual std::optional<Rect> exportPosition() = 0;
    virtual std::weak_ptr<DocumentInteractionDelegate> shareDelegate() = 0;
    virtual CompanionOptions companionOptions() = 0;
};

enum class ExportImageKind { Picture, Tile };

// An exported image, or why there is none.
struct ExportImage {
    QImage image;
    std::string error;
    // The transparent grab was asked for but the engine has none; the opaque one was used.
    bool opaqueFallback { false };
};

// The picture or tile by the view mode and the "transparentBack" preference
// (not the egg panel: the caller handles it). An engine without
// transparent grabs (OpenGL ES) gives the opaque image.
ExportImage grabForExport(MyPaintViewProt& view, ExportImageKind kind, bool transparentBack, bool projected);

// The exchange text of the current document files in the folder; a missing
// thumbnail or journal gives an empty field.
std::string exchangeTextOfFolder(const std::string& folder);
// "rodozidi_%li.qila": the name a person sees; the content keeps the
// exchange format's own header.
std::string exchangeFileName(long long seconds);

class ExportCommands {
public:
    // An image export: a spinner on the share view while the image is made
    // and encoded, then the options menu.
    struct Progress;

    // Seconds since 1970 for the exchange file's name.
    using Seconds = std::function<long long()>;

    ExportCommands(ExportHost& host, PhotoShareHelper& share, UserDefaults& defaults, CompanionHandoff* companion,
                   Seconds seconds = {});
    ~ExportCommands();
    ExportCommands(const ExportCommands&) = delete;
    ExportCommands& operator=(const ExportCommands&) = delete;

    // The menu's entries: the export runs with its progress shown; the PNG
    // is encoded and written off the main thread, so the screen keeps
    // drawing, and the options menu opens when the file is there.
    void takePicture3Share();
    void takeTile3Share();
    // An export in progress, and its spinner panel (null when none runs).
    bool exporting() const { return m_progress != nullptr; }
    std::shared_ptr<View> progressView() const;

    // Each answers whether a file was offered (at once, on this thread).
    bool postToOther();
    bool postTileToOther();
    bool takePictureExportDataAirDrop();
    // takePicture4Morvane:.
    bool takePicture4Morvane();

    // The descriptor as exported now; in design mode the companion takes the engine's `who`.
    std::string descriptor();
    // Any other exported picture (the layers, the egg), as the picture
    // export runs: `make` runs on this thread once the spinner shows (it may
    // read the engine), the PNG with the descriptor is encoded and written
    // off the main thread, then offered. False when none starts (one export
    // at a time); a null picture ends in the failure notice.
    using PictureMaker = std::function<QImage()>;
    bool shareImage(PictureMaker make);

private:
    bool inStroke();
    bool sharePng(const ExportImage& picture);
    // The picture (Picture) or the tile, with its progress; false when none starts.
    bool startShare(ExportImageKind kind);
    // Shows the spinner, then makes the picture and encodes it off the main thread.
    bool startProgress(std::function<ExportImage()> make);
    void makeAndEncode();
    void finishShare(const std::string& path, const std::string& error);

    ExportHost& m_host;
    PhotoShareHelper& m_share;
    UserDefaults& m_defaults;
    CompanionHandoff* m_companion;
    Seconds m_seconds;
    std::shared_ptr<Progress> m_progress;
    // Tells why an export made no file.
    std::shared_ptr<AlertController> m_failure;
};

} // namespace rodozidi
