/*
 * Writes bytes into a folder, offers the resulting file in an options menu and reports with an
 * alert how a saved copy fared. The two post methods go through offer, which checks the bytes and
 * the name and writes the file before offerWritten replaces the current controller. A caller that
 * writes the file itself takes the path from pathFor and calls offerWritten directly. One
 * SaveNotice is shared by all offers of a helper: each offer points it at the new caller's
 * delegate and view, and it passes menu events on before showing its own alert.
 */
#include "export/PhotoShareHelper.h"

#include "paint/document/AtomicFile.h"
#include "platform/AlertController.h"
#include "platform/DocumentInteractionController.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/View.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rodozidi {

namespace {

// Refusing "/" and the two dot names keeps the joined path directly inside the folder. A NUL is
// refused because C file calls end a path there, so the file would get a shorter name than the one
// checked.
bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

// A localised text, or the English one when the tables lack the key.
std::string text(const std::string& key, const std::string& english)
{
    // Getting the key itself back counts as a missing entry, so a translation identical to its key
    // also yields the English text.
    const std::string found = localized(key);
    return found == key ? english : found;
}

} // namespace

// Says where a copy saved from the menu went: a copy of the same name
// already there makes the new one "<name> 2.png", which the user would not
// find otherwise. The caller's own delegate hears everything as before.
class PhotoShareHelper::SaveNotice final : public DocumentInteractionDelegate {
public:
    // Weak, like the view below, so that the helper's long-lived notice does not keep the caller's
    // objects alive; each is locked when used and skipped once it is gone.
    std::weak_ptr<DocumentInteractionDelegate> forward;
    std::weak_ptr<View> view;
    // Kept so that the next alert can take this one down. It is set for failed copies as well as
    // for saved ones.
    std::shared_ptr<AlertController> alert;

    void documentInteractionControllerWillBeginSendingToApplication(DocumentInteractionController& controller,
                                                                    const std::string& target) override
    {
        if (auto next = forward.lock())
            next->documentInteractionControllerWillBeginSendingToApplication(controller, target);
    }

    void documentInteractionControllerDidSaveCopy(DocumentInteractionController& controller,
                                                  const std::optional<std::string>& copy) override
    {
        // The caller's delegate hears the result before any alert of this class comes up.
        if (auto next = forward.lock())
            next->documentInteractionControllerDidSaveCopy(controller, copy);
        // No path means that the copy failed.
        if (copy) {
            const std::filesystem::path where(*copy);
            std::string message = "\u201C" + where.filename().string() + "\u201D " + text("ShareSavedIn", "in") + " "
                + where.parent_path().string();
            // Offering "rodozidi.png" and getting back "/docs/rodozidi 2.png" gives the line
            // “rodozidi 2.png” in /docs, followed by a second line saying that a file named
            // “rodozidi.png” was there already. Equal names leave the second line out.
            const std::string offered = std::filesystem::path(controller.path()).filename().string();
            if (where.filename().string() != offered)
                message += "\n" + text("ShareSavedRenamed", "(a file named") + " \u201C" + offered + "\u201D "
                    + text("ShareSavedRenamedEnd", "was there already)");
            show(text("ShareSavedHead", "Saved"), message);
        } else {
            show(text("ShareNotSavedHead", "Not saved"),
                 text("ShareNotSavedText", "The copy could not be written. Is the folder there and writable?"));
        }
    }

    void show(const std::string& title, const std::string& message)
    {
        // With the view gone the method leaves before touching the alert, so savedNotice still
        // returns the earlier one.
        auto host = view.lock();
        if (!host)
            return;
        // Taken down without animation before the member is overwritten, since the old alert could
        // not be reached through it afterwards.
        if (alert && alert->isPresented())
            alert->dismiss(false);
        alert = AlertController::create(title, message, AlertStyle::Alert);
        alert->addAction({ "OK", AlertActionStyle::Cancel, {} });
        alert->present(*host, true);
    }
};

// The notice is made here and never replaced, so savedNotice and offerWritten use it without a
// null check.
PhotoShareHelper::PhotoShareHelper(std::string documentsFolder)
    : m_folder(documentsFolder.empty() ? Paths::documentsFolder() : std::move(documentsFolder))
    , m_notice(std::make_shared<SaveNotice>())
{
}

PhotoShareHelper::~PhotoShareHelper() = default;

std::shared_ptr<AlertController> PhotoShareHelper::savedNotice() const { return m_notice->alert; }

// Applies the same name rule as offer. Callers must test for the empty result, because
// offerWritten takes its path unchecked.
std::string PhotoShareHelper::pathFor(const std::string& name) const
{
    return plainName(name) ? m_folder + "/" + name : std::string {};
}

// The name is fixed, so each picture is written to the same path in the folder.
bool PhotoShareHelper::postDataImage(const std::string& png, const std::optional<std::string>& caption, View* view,
                                     std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from)
{
    return offer(png, kImageFileName, kImageType, caption, view, std::move(delegate), from);
}

bool PhotoShareHelper::postFile(const std::string& data, const std::string& name, View* view,
                                std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from)
{
    return offer(data, name, kExchangeType, std::nullopt, view, std::move(delegate), from);
}

// Every failure returns before m_controller is touched, so an earlier offer and its menu stay as
// they were.
bool PhotoShareHelper::offer(const std::string& data, const std::string& name, const char* type,
                             const std::optional<std::string>& caption, View* view,
                             std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from)
{
    if (data.empty()) {
        logWarning("Nothing to share: %s would be empty", name.c_str());
        return false;
    }
    if (!plainName(name)) {
        logWarning("Not sharing under the name \"%s\"", name.c_str());
        return false;
    }
    const std::string path = m_folder + "/" + name;
    if (!AtomicFile::write(path, data)) {
        logError("Could not write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return offerWritten(path, type, caption, view, std::move(delegate), from);
}

// The file must already be at the path. The result is true even when there is no view and so no
// menu.
bool PhotoShareHelper::offerWritten(const std::string& path, const char* type,
                                    const std::optional<std::string>& caption, View* view,
                                    std::weak_ptr<DocumentInteractionDelegate> delegate, const std::optional<Rect>& from)
{
    // A new offer replaces the previous one, which stays alive while its menu shows.
    if (m_controller)
        m_controller->dismissMenu(false);
    m_controller = DocumentInteractionController::create(path);
    m_controller->typeIdentifier = type;
    // Set only after the old menu was dismissed, so anything it reported during that call still
    // went to the earlier caller, and before the new menu shows, so its events find the new one.
    m_notice->forward = std::move(delegate);
    // A view that no shared_ptr owns gives an empty weak pointer, and show then displays nothing.
    m_notice->view = view ? view->weak_from_this() : std::weak_ptr<View> {};
    m_controller->setDelegate(m_notice);
    // Only the presence of a caption counts: even an empty string sends the fixed value.
    if (caption)
        m_controller->annotation = std::map<std::string, std::string> { { kCaptionKey, kCaptionValue } };
    if (view && from)
        m_controller->presentOptionsMenu(*from, *view, true);
    else if (view)
        m_controller->presentOptionsSheet(*view, true);
    return true;
}

// The rectangle has no size and so marks a point. With proActive it moves by 40: in portrait from
// 960 to 920 in the second coordinate, otherwise from 835 to 795 in the first.
Rect exportPosition(bool portrait, bool proActive)
{
    if (portrait)
        return Rect(356, proActive ? 920 : 960, 0, 0);
    return Rect(proActive ? 795 : 835, 700, 0, 0);
}

} // namespace rodozidi
