// Offers one file to the desktop: an options menu (a popover at the anchor)
// whose entries save a copy in the Pictures folder or in the folder named by
// the user default "shareFolder", open the file with the desktop's program,
// show it in its folder, or copy it to the clipboard. The entries run
// through FileSharing. The type identifier and annotation travel with the
// offer; the desktop has no use for the annotation.
#pragma once

#include "platform/core/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

class AlertController;
class DocumentInteractionController;
class View;

enum class ShareOption { SaveToPictures, SaveToFolder, OpenWithDefaultProgram, ShowInFolder, CopyToClipboard };

class DocumentInteractionDelegate {
public:
    virtual ~DocumentInteractionDelegate() = default;
    // An entry was chosen; `target` names it.
    virtual void documentInteractionControllerWillBeginSendingToApplication(DocumentInteractionController&,
                                                                            const std::string& /*target*/)
    {
    }
    // A "Save to" entry ran: where the copy went (its name may carry a
    // number when the folder had the file already), or nullopt when it failed.
    virtual void documentInteractionControllerDidSaveCopy(DocumentInteractionController&,
                                                          const std::optional<std::string>& copy) = 0;
};

class DocumentInteractionController : public std::enable_shared_from_this<DocumentInteractionController> {
public:
    // The user default that names a folder to save copies in.
    static constexpr const char* kShareFolderKey = "shareFolder";

    static std::shared_ptr<DocumentInteractionController> create(std::string path);
    explicit DocumentInteractionController(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    std::string typeIdentifier;
    std::optional<std::map<std::string, std::string>> annotation;
    void setDelegate(std::weak_ptr<DocumentInteractionDelegate> delegate) { m_delegate = std::move(delegate); }

    std::vector<ShareOption> options() const;
    std::string titleOf(ShareOption option) const;
    // `rect` in `view`'s coordinates; a zero-size rectangle is a point.
    void presentOptionsMenu(const Rect& rect, View& view, bool animated);
    // With nothing to point at (phones): the menu rises from the bottom of `view`.
    void presentOptionsSheet(View& view, bool animated);
    void dismissMenu(bool animated);
    bool isMenuShown() const;
    // As choosing the entry; true when it was done.
    bool perform(ShareOption option);

private:
    void makeMenu();

    std::string m_path;
    std::weak_ptr<DocumentInteractionDelegate> m_delegate;
    std::shared_ptr<AlertController> m_menu;
};

} // namespace rodozidi
