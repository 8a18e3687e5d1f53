// Every page the tip rings name is in the bundle, for tablets and phones,
// in English and German.
#include "help/TipPageTable.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

TEST(TipPageNames, EveryPageOfBothRingsExistsInBothLanguages)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    std::vector<std::string> missing;
    const auto check = [&](std::string_view page, bool phone) {
        for (const char* language : { "en", "de" }) {
            const std::string name = TipPageTable::resourceName(std::string(page), phone, language);
            if (Bundle::pathForResource(name, "html").empty())
                missing.push_back(name + ".html");
        }
    };
    for (auto page : kTabletTipPages)
        check(page, false);
    for (auto page : kPhoneTipPages)
        check(page, true);
    std::string list;
    for (const auto& name : missing)
        list += " " + name;
    EXPECT_TRUE(missing.empty()) << missing.size() << " pages missing:" << list;
}

} // namespace
} // namespace rodozidi::test
