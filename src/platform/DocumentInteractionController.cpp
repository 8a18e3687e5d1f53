/*
 * Turns one file path into a menu of actions and carries out the chosen one. options() decides the
 * entries, titleOf() words them, and makeMenu() ties each to perform(), which passes the path to
 * FileSharing and keeps the delegate informed. Both ways of presenting build the menu afresh, so
 * it reflects the share folder set at that moment. perform() needs no menu and can be called
 * directly.
 */
#include "platform/DocumentInteractionController.h"

#include "platform/AlertController.h"
#include "platform/FileSharing.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"

#include <filesystem>

namespace rodozidi {

namespace {
// A localised text, or the English one when the tables lack the key.
std::string text(const std::string& key, const std::string& english)
{
    const std::string found = localized(key);
    return found == key ? english : found;
}

// Read from the defaults at each call. An empty result means that no folder is set, which hides
// the SaveToFolder entry.
std::string shareFolder() { return UserDefaults::standard().stringForKey(DocumentInteractionController::kShareFolderKey); }
} // namespace

std::shared_ptr<DocumentInteractionController> DocumentInteractionController::create(std::string path)
{
    return std::make_shared<DocumentInteractionController>(std::move(path));
}

std::vector<ShareOption> DocumentInteractionController::options() const
{
    std::vector<ShareOption> list { ShareOption::SaveToPictures };
    if (!shareFolder().empty())
        list.push_back(ShareOption::SaveToFolder);
    list.insert(list.end(), { ShareOption::OpenWithDefaultProgram, ShareOption::ShowInFolder, ShareOption::CopyToClipboard });
    return list;
}

std::string DocumentInteractionController::titleOf(ShareOption option) const
{
    switch (option) {
    case ShareOption::SaveToPictures:
        return text("ShareSavePictures", "Save to Pictures");
    case ShareOption::SaveToFolder:
        // Shows just the last part of the path: a folder "/data/Shots" reads "Save to Shots".
        return text("ShareSaveFolder", "Save to") + " " + std::filesystem::path(shareFolder()).filename().string();
    case ShareOption::OpenWithDefaultProgram:
        return text("ShareOpen", "Open");
    case ShareOption::ShowInFolder:
        return text("ShareShowInFolder", "Show in Folder");
    case ShareOption::CopyToClipboard:
        break;
    }
    return text("ShareCopy", "Copy");
}

bool DocumentInteractionController::perform(ShareOption option)
{
    // The delegate hears of the choice before anything is done, whichever entry it is. It is held
    // weakly, so it is locked again for the later report.
    if (auto delegate = m_delegate.lock())
        delegate->documentInteractionControllerWillBeginSendingToApplication(*this, titleOf(option));
    FileSharing& sharing = FileSharing::shared();
    // Both save entries finish here, so the delegate gets a failed save as nullopt and the caller
    // gets false.
    const auto saved = [this](std::optional<std::string> copy) {
        if (auto delegate = m_delegate.lock())
            delegate->documentInteractionControllerDidSaveCopy(*this, copy);
        return copy.has_value();
    };
    switch (option) {
    case ShareOption::SaveToPictures:
        return saved(sharing.saveCopy(m_path, Paths::picturesFolder()));
    case ShareOption::SaveToFolder:
        // The setting may have been cleared since the menu was built, so it is checked again and
        // an empty folder is reported as a failed save.
        return saved(shareFolder().empty() ? std::nullopt : sharing.saveCopy(m_path, shareFolder()));
    case ShareOption::OpenWithDefaultProgram:
        return sharing.openWithDefaultProgram(m_path);
    case ShareOption::ShowInFolder:
        return sharing.showInFolder(m_path);
    case ShareOption::CopyToClipboard:
        break;
    }
    return sharing.copyToClipboard(m_path, typeIdentifier);
}

void DocumentInteractionController::makeMenu()
{
    // Must come before m_menu is replaced, since afterwards nothing here could reach the old menu
    // to dismiss it.
    dismissMenu(false);
    m_menu = AlertController::create(std::filesystem::path(m_path).filename().string(), "", AlertStyle::ActionSheet);
    // The controller owns the menu and the menu owns these closures, so a strong pointer would
    // form a cycle that keeps both alive. The controller must itself be held by a shared_ptr, as
    // create() arranges, or the entries do nothing.
    std::weak_ptr<DocumentInteractionController> weak = weak_from_this();
    for (ShareOption option : options())
        m_menu->addAction({ titleOf(option), AlertActionStyle::Default, [weak, option] {
                               if (auto self = weak.lock())
                                   self->perform(option);
                           } });
    m_menu->addAction({ text("cancel", "Cancel"), AlertActionStyle::Cancel, {} });
}

void DocumentInteractionController::presentOptionsMenu(const Rect& rect, View& view, bool animated)
{
    makeMenu();
    // A point anchor still needs a little room for the arrow to aim at.
    const Rect anchor = rect.isEmpty() ? Rect { rect.minX() - 1, rect.minY() - 1, 2, 2 } : rect;
    // An empty rectangle at 100,50 has become a 2 by 2 one at 99,49, centred on the point.
    m_menu->setPopoverAnchor(view.weak_from_this().lock(), anchor);
    m_menu->present(view, animated);
}

void DocumentInteractionController::presentOptionsSheet(View& view, bool animated)
{
    makeMenu();
    m_menu->present(view, animated);
}

void DocumentInteractionController::dismissMenu(bool animated)
{
    if (m_menu && m_menu->isPresented())
        m_menu->dismiss(animated);
}

bool DocumentInteractionController::isMenuShown() const { return m_menu && m_menu->isPresented(); }

} // namespace rodozidi
