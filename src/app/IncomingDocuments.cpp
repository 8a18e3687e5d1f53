#include "app/IncomingDocuments.h"

#include "export/DocumentReceiver.h"
#include "export/InstanceChannel.h"
#include "export/ReceiveMessages.h"
#include "paint/gallery/GalleryController.h"
#include "paint/gallery/ImportCard.h"
#include "platform/View.h"
#include "platform/core/Log.h"

#include <functional>

namespace rodozidi {

IncomingDocuments::IncomingDocuments(SlotStore& slots, GalleryController& gallery, std::shared_ptr<View> host,
                                     const std::string& documentsFolder)
    : m_gallery(gallery)
    , m_host(std::move(host))
    , m_receiver(std::make_unique<DocumentReceiver>(slots, documentsFolder))
    , m_alive(std::make_shared<bool>(true))
{
    m_messages = std::make_unique<ReceiveMessages>([this] { return m_host.get(); },
                                                   [this](const ReceivedFile& file) { offer(file); });
    m_receiver->setListener(m_messages.get());
}

IncomingDocuments::~IncomingDocuments()
{
    *m_alive = false;
    if (m_channel)
        m_channel->onPaths = nullptr;
    m_receiver->setListener(nullptr);
}

void IncomingDocuments::receivePaths(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        m_receiver->receiveFile(path);
}

std::string IncomingDocuments::channelName(const std::string& documentsFolder)
{
    // One running program per documents folder, as the journal lock allows.
    return InstanceChannel::defaultName() + "-" + std::to_string(std::hash<std::string> {}(documentsFolder) % 1000000007u);
}

bool IncomingDocuments::listen(const std::string& channelName)
{
    m_channel = std::make_unique<InstanceChannel>(channelName);
    m_channel->onPaths = [this](const std::vector<std::string>& paths) { receivePaths(paths); };
    if (m_channel->listen())
        return true;
    logWarning("Another program receives documents on %s; this one takes none from later launches",
               channelName.c_str());
    m_channel.reset();
    return false;
}

void IncomingDocuments::offer(const ReceivedFile& file)
{
    const ReceivedDocument drawing { file.groupText, file.strokeText, file.picture };
    std::weak_ptr<bool> alive = m_alive;
    m_lastCard = m_gallery.receiveDocument(drawing, [this, alive, file](std::optional<int> slot) {
        if (auto on = alive.lock(); on && *on)
            m_receiver->settle(file, slot);
    });
}

} // namespace rodozidi
