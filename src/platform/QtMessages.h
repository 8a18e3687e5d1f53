// Qt's own messages (an image plugin's warning, a font or platform notice)
// go through our log at debug level: they show only with RODOZIDI_LOG=debug.
// Fatal messages keep Qt's handling. libpng's own errors are not Qt's
// messages: Qt's PNG reader leaves them to libpng, which prints them itself.
#pragma once

namespace rodozidi {

// Installs the handler for the whole process; calling it again does nothing more.
void routeQtMessagesToLog();

} // namespace rodozidi
