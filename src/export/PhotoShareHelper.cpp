#include "export/PhotoShareHelper.h"

#include "paint/document/AtomicFile.h"
#include "platform/DocumentInteractionController.h"
#include "platform/Paths.h"
#include "platform/View.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>

namespace rodozidi {

namespace {

bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

} // namespace

PhotoShareHelper::PhotoShareHelper(std::string documentsFolder)
    : m_folder(documentsFolder.empty() ? Paths::documentsFolder() : std::move(documentsFolder))
{
}

bool PhotoShareHelper::postDataImage(const std::string& png, const std::optional<std::string>& caption, View* view,
                                     std::weak_ptr<DocumentInteractionDelegate> delegate, const Rect& from)
{
    return offer(png, kImageFileName, kImageType, caption, view, std::move(delegate), from);
}

bool PhotoShareHelper::postFile(const std::string& data, const std::string& name, View* view,
                                std::weak_ptr<DocumentInteractionDelegate> delegate, const Rect& from)
{
    return offer(data, name, kExchangeType, std::nullopt, view, std::move(delegate), from);
}

bool PhotoShareHelper::offer(const std::string& data, const std::string& name, const char* type,
                             const std::optional<std::string>& caption, View* view,
                             std::weak_ptr<DocumentInteractionDelegate> delegate, const Rect& from)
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
    // A new offer replaces the previous one, which stays alive while its menu shows.
    if (m_controller)
        m_controller->dismissMenu(false);
    m_controller = DocumentInteractionController::create(path);
    m_controller->typeIdentifier = type;
    m_controller->setDelegate(std::move(delegate));
    if (caption)
        m_controller->annotation = std::map<std::string, std::string> { { kCaptionKey, kCaptionValue } };
    if (view)
        m_controller->presentOptionsMenu(from, *view, true);
    return true;
}

Rect exportPosition(bool portrait, bool proActive)
{
    if (portrait)
        return Rect(356, proActive ? 920 : 960, 0, 0);
    return Rect(proActive ? 795 : 835, 700, 0, 0);
}

} // namespace rodozidi
