/*
 * Hands a received drawing to the import card callback, and reports a file that was not imported
 * in an alert with localised texts.
 */
#include "export/ReceiveMessages.h"

#include "platform/AlertController.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

ReceiveMessages::ReceiveMessages(HostView host, ImportCard card) : m_host(std::move(host)), m_card(std::move(card)) {}

void ReceiveMessages::documentOffered(const ReceivedFile& document)
{
    if (m_card)
        m_card(document);
}

std::string ReceiveMessages::title(const ReceiveReport& report) { return localized(report.titleKey()); }

std::string ReceiveMessages::message(const ReceiveReport& report)
{
    std::string text = localized(report.messageKey());
    // Only the first "%1" is replaced and the result is not searched again, so a file name that
    // itself contains "%1" stays intact.
    const auto at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, report.fileName);
    return text;
}

void ReceiveMessages::documentNotImported(const ReceiveReport& report)
{
    View* host = m_host ? m_host() : nullptr;
    auto alert = AlertController::create(title(report), message(report), AlertStyle::Alert);
    alert->addAction({ localized("ReceiveOK"), AlertActionStyle::Default, {} });
    // Recorded even when there is no host view to present it on.
    m_last = alert;
    if (host)
        alert->present(*host, true);
}

} // namespace rodozidi
