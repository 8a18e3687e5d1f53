/*
 * Puts a handler in front of Qt's that forwards messages to the log and passes fatal ones to the
 * handler that was there before.
 */
#include "platform/QtMessages.h"

#include "platform/core/Log.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <string_view>

namespace rodozidi {

namespace {

std::atomic<QtMessageHandler> g_qtHandler { nullptr };

void toLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        // Still null if a fatal message arrives after the install but before the old handler is
        // stored.
        if (QtMessageHandler qt = g_qtHandler.load())
            qt(type, context, message);
        return;
    }
    const QByteArray text = message.toLocal8Bit();
    if (context.category && std::string_view(context.category) != "default")
        logDebug("qt %s: %s", context.category, text.constData());
    else
        logDebug("qt: %s", text.constData());
}

} // namespace

void routeQtMessagesToLog()
{
    // The initialiser runs once, even with several threads calling. A second install would store
    // toLog as its own fallback, and a fatal message would then call itself without end.
    static const bool installed = [] {
        g_qtHandler.store(qInstallMessageHandler(toLog));
        return true;
    }();
    (void)installed;
}

} // namespace rodozidi
