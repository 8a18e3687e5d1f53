// What the user sees of received files: the import card for a stored
// drawing (left to the gallery, through a callback) and an alert with the
// reason for every file that was not imported.
#pragma once

#include "export/DocumentReceiver.h"

#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class AlertController;
class View;

class ReceiveMessages final : public ReceiveListener {
public:
    using ImportCard = std::function<void(const ReceivedFile&)>;
    using HostView = std::function<View*()>;

    ReceiveMessages(HostView host, ImportCard card);

    void documentOffered(const ReceivedFile& document) override;
    void documentNotImported(const ReceiveReport& report) override;

    // The title and text shown for a report (the file's name in the text).
    static std::string title(const ReceiveReport& report);
    static std::string message(const ReceiveReport& report);

    // The last alert shown (tests).
    std::shared_ptr<AlertController> lastAlert() const { return m_last; }

private:
    HostView m_host;
    ImportCard m_card;
    std::shared_ptr<AlertController> m_last;
};

} // namespace rodozidi
