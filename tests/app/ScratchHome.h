// The launched program's home in a scratch folder: documents, bundle and
// user defaults of its own, with the given start mode.
#pragma once

#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace rodozidi::test {

inline void enterScratchHome(const std::string& home, int startMode)
{
    setenv("RODOZIDI_HOME", home.c_str(), 1);
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    auto defaults = std::make_shared<MemoryUserDefaults>();
    defaults->setInteger("startMode", startMode);
    UserDefaults::installStandard(defaults);
}

inline void leaveScratchHome() { unsetenv("RODOZIDI_HOME"); }

} // namespace rodozidi::test
