// Which table of texts a desktop user gets from the environment: our own
// variable first, then the variables gettext reads, in its order.
#include "platform/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rodozidi::test {
namespace {

struct LanguageCase {
    std::map<std::string, std::string> env;
    const char* expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, FollowsTheEnvironmentAsGettextDoes)
{
    const LanguageCase& c = GetParam();
    const auto env = [&c](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LocalizedStrings::chooseLanguage(env), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoice,
    ::testing::Values(
        LanguageCase { {}, "en" },
        LanguageCase { { { "LANG", "de_DE.UTF-8" } }, "de" },
        LanguageCase { { { "LANG", "en_US.UTF-8" } }, "en" },
        LanguageCase { { { "LANG", "fr_FR.UTF-8" } }, "en" },
        // LC_ALL, then LC_MESSAGES, then LANG.
        LanguageCase { { { "LC_ALL", "de_AT.UTF-8" }, { "LANG", "en_GB.UTF-8" } }, "de" },
        LanguageCase { { { "LC_MESSAGES", "de_CH.UTF-8" }, { "LANG", "en_GB.UTF-8" } }, "de" },
        LanguageCase { { { "LC_ALL", "en_GB.UTF-8" }, { "LC_MESSAGES", "de_DE.UTF-8" } }, "en" },
        LanguageCase { { { "LC_MESSAGES", "C" }, { "LANG", "de_DE.UTF-8" } }, "en" },
        LanguageCase { { { "LC_ALL", "POSIX" }, { "LANG", "de_DE.UTF-8" } }, "en" },
        // LANGUAGE is a list: the first language we have wins, above the locale.
        LanguageCase { { { "LANGUAGE", "de" }, { "LANG", "en_US.UTF-8" } }, "de" },
        LanguageCase { { { "LANGUAGE", "fr:de_DE:en" }, { "LANG", "en_US.UTF-8" } }, "de" },
        LanguageCase { { { "LANGUAGE", "en_GB:de" }, { "LANG", "de_DE.UTF-8" } }, "en" },
        LanguageCase { { { "LANGUAGE", "fr:it" }, { "LANG", "de_DE.UTF-8" } }, "en" },
        LanguageCase { { { "LANGUAGE", "de" }, { "LC_ALL", "en_US.UTF-8" } }, "de" },
        // Under the C locale gettext leaves LANGUAGE aside.
        LanguageCase { { { "LANGUAGE", "de" }, { "LANG", "C.UTF-8" } }, "en" },
        LanguageCase { { { "LANGUAGE", "de" } }, "en" },
        // Empty variables count as unset.
        LanguageCase { { { "LC_ALL", "" }, { "LANG", "de_DE.UTF-8" } }, "de" },
        // Our own variable overrides them all.
        LanguageCase { { { "RODOZIDI_LANGUAGE", "de" }, { "LANGUAGE", "en" }, { "LC_ALL", "en_US.UTF-8" } }, "de" },
        LanguageCase { { { "RODOZIDI_LANGUAGE", "en" }, { "LANGUAGE", "de" }, { "LANG", "de_DE.UTF-8" } }, "en" }));

} // namespace
} // namespace rodozidi::test
