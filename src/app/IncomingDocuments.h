// Documents other programs hand over: paths from the command line and from
// later launches (through the instance channel) go to the receiver, which
// checks them; a checked drawing shows the gallery's import card, whose Add
// stores it; a refused file shows a message.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class DocumentReceiver;
class GalleryController;
class ImportCard;
class InstanceChannel;
class ReceiveMessages;
class SlotStore;
class View;
struct ReceivedFile;

class IncomingDocuments {
public:
    // `host` is the view messages are shown over; the documents folder empty: the platform's.
    IncomingDocuments(SlotStore& slots, GalleryController& gallery, std::shared_ptr<View> host,
                      const std::string& documentsFolder = {});
    ~IncomingDocuments();
    IncomingDocuments(const IncomingDocuments&) = delete;
    IncomingDocuments& operator=(const IncomingDocuments&) = delete;

    void receivePaths(const std::vector<std::string>& paths);
    // Takes the paths later launches send on the channel of that name; false
    // when another program listens there already.
    bool listen(const std::string& channelName);
    // The channel name of the running program for a documents folder.
    static std::string channelName(const std::string& documentsFolder);

    DocumentReceiver& receiver() { return *m_receiver; }
    ReceiveMessages& messages() { return *m_messages; }
    // The card of the last offered file (tests).
    std::shared_ptr<ImportCard> lastCard() const { return m_lastCard; }

private:
    void offer(const ReceivedFile& file);

    GalleryController& m_gallery;
    std::shared_ptr<View> m_host;
    std::unique_ptr<DocumentReceiver> m_receiver;
    std::unique_ptr<ReceiveMessages> m_messages;
    std::unique_ptr<InstanceChannel> m_channel;
    std::shared_ptr<ImportCard> m_lastCard;
    std::shared_ptr<bool> m_alive;
};

} // namespace rodozidi
