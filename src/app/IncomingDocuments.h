// Documents other programs hand over: paths from the command line and from
// later launches (through the instance channel) go to the receiver, which
// checks them; a checked drawing shows the gallery's import card, whose Add
// stores it; a refused file shows a message.
//
// One thing at a time: cards and messages wait in arrival order, each shown
// when the one before is answered, and none before the start has settled
// (the drawing opened, or its recovery offer answered). Files the program
// ended without answering wait in the Inbox and are offered again at the
// next start; a discarded file's copy goes.
#pragma once

#include "export/DocumentReceiver.h"

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rodozidi {

class AlertController;
class GalleryController;
class ImportCard;
class InstanceChannel;
class ReceiveMessages;
class SlotStore;
class Timer;
class View;

class IncomingDocuments {
public:
    // How often waiting cards and messages look whether their turn has come.
    static constexpr double kTurnPoll = 0.2;
    // A start that never settles (a journal that cannot be opened) holds
    // received files back no longer than this.
    static constexpr double kLongestStartWait = 30;

    // `host` is the view messages are shown over; the documents folder empty: the platform's.
    IncomingDocuments(SlotStore& slots, GalleryController& gallery, std::shared_ptr<View> host,
                      const std::string& documentsFolder = {});
    ~IncomingDocuments();
    IncomingDocuments(const IncomingDocuments&) = delete;
    IncomingDocuments& operator=(const IncomingDocuments&) = delete;

    void receivePaths(const std::vector<std::string>& paths);
    // What a later launch sends: its paths, or none (a second start without
    // files), which brings the running window to the front.
    void laterLaunch(const std::vector<std::string>& paths);
    // Takes the paths later launches send on the channel of that name; false
    // when another program listens there already.
    bool listen(const std::string& channelName);
    // The channel name of the running program for a documents folder.
    static std::string channelName(const std::string& documentsFolder);

    DocumentReceiver& receiver() { return *m_receiver; }
    ReceiveMessages& messages() { return *m_messages; }
    // The card on screen, or the last one shown (tests).
    std::shared_ptr<ImportCard> lastCard() const { return m_lastCard; }
    // Cards and messages waiting for their turn.
    std::size_t waiting() const { return m_queue.size(); }

private:
    class Listener;
    using Item = std::variant<ReceivedFile, ReceiveReport>;

    void enqueue(Item item);
    // Shows the next waiting item when nothing else holds the screen.
    void showNext();
    bool screenBusy() const;
    void show(const ReceivedFile& file);
    void pollLater();

    GalleryController& m_gallery;
    std::shared_ptr<View> m_host;
    std::unique_ptr<DocumentReceiver> m_receiver;
    std::unique_ptr<ReceiveMessages> m_messages;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<InstanceChannel> m_channel;
    std::deque<Item> m_queue;
    std::shared_ptr<ImportCard> m_lastCard;
    std::shared_ptr<AlertController> m_message;
    std::shared_ptr<Timer> m_poll;
    double m_waitedForStart { 0 };
    std::shared_ptr<bool> m_alive;
};

} // namespace rodozidi
