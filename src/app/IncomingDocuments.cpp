#include "app/IncomingDocuments.h"

#include "export/InstanceChannel.h"
#include "export/ReceiveMessages.h"
#include "paint/document/DocumentJournal.h"
#include "paint/gallery/GalleryController.h"
#include "paint/gallery/ImportCard.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "platform/AlertController.h"
#include "platform/PresentationOverlay.h"
#include "platform/View.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

#include <QGuiApplication>
#include <QWindow>

#include <functional>

namespace rodozidi {

// What the receiver reports waits in the queue for its turn.
class IncomingDocuments::Listener final : public ReceiveListener {
public:
    explicit Listener(IncomingDocuments& owner) : m_owner(owner) {}
    void documentOffered(const ReceivedFile& document) override { m_owner.enqueue(document); }
    void documentNotImported(const ReceiveReport& report) override { m_owner.enqueue(report); }

private:
    IncomingDocuments& m_owner;
};

IncomingDocuments::IncomingDocuments(SlotStore& slots, GalleryController& gallery, std::shared_ptr<View> host,
                                     const std::string& documentsFolder)
    : m_gallery(gallery)
    , m_host(std::move(host))
    , m_receiver(std::make_unique<DocumentReceiver>(slots, documentsFolder))
    , m_alive(std::make_shared<bool>(true))
{
    // Cards come from here, one at a time; the messages' own card link is unused.
    m_messages = std::make_unique<ReceiveMessages>([this] { return m_host.get(); },
                                                   [this](const ReceivedFile& file) { show(file); });
    m_listener = std::make_unique<Listener>(*this);
    m_receiver->setListener(m_listener.get());
    // What the last run left unanswered is offered again.
    for (const std::string& path : m_receiver->waitingFiles())
        m_receiver->openInboxFile(path);
}

IncomingDocuments::~IncomingDocuments()
{
    *m_alive = false;
    if (m_poll)
        m_poll->invalidate();
    if (m_channel)
        m_channel->onPaths = nullptr;
    m_receiver->setListener(nullptr);
}

void IncomingDocuments::receivePaths(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        m_receiver->receiveFile(path);
}

void IncomingDocuments::laterLaunch(const std::vector<std::string>& paths)
{
    if (!paths.empty()) {
        receivePaths(paths);
        return;
    }
    // A second start without files: the person looks for the window.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        window->raise();
        window->requestActivate();
    }
}

std::string IncomingDocuments::channelName(const std::string& documentsFolder)
{
    // One running program per documents folder, as the journal lock allows.
    return InstanceChannel::defaultName() + "-" + std::to_string(std::hash<std::string> {}(documentsFolder) % 1000000007u);
}

bool IncomingDocuments::listen(const std::string& channelName)
{
    m_channel = std::make_unique<InstanceChannel>(channelName);
    m_channel->onPaths = [this](const std::vector<std::string>& paths) { laterLaunch(paths); };
    if (m_channel->listen())
        return true;
    logWarning("Another program receives documents on %s; this one takes none from later launches",
               channelName.c_str());
    m_channel.reset();
    return false;
}

void IncomingDocuments::enqueue(Item item)
{
    m_queue.push_back(std::move(item));
    showNext();
}

bool IncomingDocuments::screenBusy() const
{
    // The card before has left the screen (its slide-out included).
    if (m_lastCard && !m_lastCard->gone())
        return true;
    if (m_message && m_message->isPresented())
        return true;
    // Anyone else's alert, sheet or menu on the screen (a "Saved"
    // confirmation, an export menu): one at a time, in the order they came.
    if (m_host) {
        View* root = m_host.get();
        while (root->superview())
            root = root->superview();
        if (PresentationOverlay::frontmost(*root))
            return true;
    }
    PaintDocumentStore& store = m_gallery.documentStore();
    // The recovery offer comes first; until the start has opened the
    // drawing it may still come.
    if (store.recoveryOffer().isOpen())
        return true;
    return !store.journal().isOpen() && m_waitedForStart < kLongestStartWait;
}

void IncomingDocuments::showNext()
{
    if (m_queue.empty())
        return;
    if (screenBusy()) {
        pollLater();
        return;
    }
    Item item = std::move(m_queue.front());
    m_queue.pop_front();
    if (auto* file = std::get_if<ReceivedFile>(&item)) {
        m_messages->documentOffered(*file);
    } else {
        m_messages->documentNotImported(std::get<ReceiveReport>(item));
        m_message = m_messages->lastAlert();
    }
    if (!m_queue.empty())
        pollLater();
}

void IncomingDocuments::pollLater()
{
    if (m_poll && m_poll->isValid())
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_poll = Timer::scheduled(kTurnPoll, false, [this, alive](Timer&) {
        auto on = alive.lock();
        if (!on || !*on)
            return;
        m_poll.reset();
        if (!m_gallery.documentStore().journal().isOpen())
            m_waitedForStart += kTurnPoll;
        showNext();
    });
}

void IncomingDocuments::show(const ReceivedFile& file)
{
    const ReceivedDocument drawing { file.groupText, file.strokeText, file.picture };
    std::weak_ptr<bool> alive = m_alive;
    m_lastCard = m_gallery.receiveDocument(
        drawing,
        [this, alive, file](std::optional<int> slot) {
            if (auto on = alive.lock(); on && *on) {
                m_receiver->settle(file, slot);
                showNext();
            }
        },
        [this, alive, file] {
            if (auto on = alive.lock(); on && *on) {
                m_receiver->discard(file);
                showNext();
            }
        });
}

} // namespace rodozidi
