// The one way a file leaves the program: the bytes are written into the
// documents folder and offered in the options menu (DocumentInteraction-
// Controller). Empty bytes, a bad name or a failed write offer nothing, so
// the user is never handed a missing, empty or older file. A copy saved
// from the menu is confirmed with an alert that says where it went.
#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace rodozidi {

class AlertController;
class DocumentInteractionController;
class DocumentInteractionDelegate;
class View;

class PhotoShareHelper {
public:
    static constexpr const char* kImageFileName = "rodozidi.png";
    static constexpr const char* kImageType = "public.image";
    static constexpr const char* kExchangeType = "public.qilapng";
    static constexpr const char* kCaptionKey = "InstagramCaption";
    static constexpr const char* kCaptionValue = "#rodozidi";

    // An empty folder means the platform's documents folder.
    explicit PhotoShareHelper(std::string documentsFolder = {});
    ~PhotoShareHelper();
    PhotoShareHelper(const PhotoShareHelper&) = delete;
    PhotoShareHelper& operator=(const PhotoShareHelper&) = delete;

    // A PNG picture as "rodozidi.png"; a caption (any text) switches
    // the annotation on. With no view the offer is prepared but not shown;
    // with no anchor (phones) its menu rises from the view's bottom.
    // True when the file was written and offered.
    bool postDataImage(const std::string& png, const std::optional<std::string>& caption, View* view,
                       std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from);
    // Any file under a plain name (no folder part), type "public.qilapng".
    bool postFile(const std::string& data, const std::string& name, View* view,
                  std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from);

    // The same in two steps, for bytes made off the main thread: the path a
    // name is written to (empty for a bad name), and the offer of a file
    // already written there (main thread).
    std::string pathFor(const std::string& name) const;
    bool offerWritten(const std::string& path, const char* type, const std::optional<std::string>& caption,
                      View* view, std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from);

    // The offer in progress (null before the first).
    std::shared_ptr<DocumentInteractionController> controller() const { return m_controller; }
    const std::string& folder() const { return m_folder; }
    // The confirmation of the last saved copy (null before the first).
    std::shared_ptr<AlertController> savedNotice() const;

private:
    bool offer(const std::string& data, const std::string& name, const char* type,
               const std::optional<std::string>& caption, View* view,
               std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from);

    class SaveNotice;

    std::string m_folder;
    std::shared_ptr<DocumentInteractionController> m_controller;
    // Stands between the menu and the caller's delegate to confirm saved copies.
    std::shared_ptr<SaveNotice> m_notice;
};

// The anchor of every options menu on tablets, in the main screen's layout coordinates.
Rect exportPosition(bool portrait, bool proActive);

} // namespace rodozidi
