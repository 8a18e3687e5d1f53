// The fuzz targets' seed inputs, run in every build: the targets keep
// compiling with the default compiler and their rules keep holding for the
// inputs the fuzzers start from.
#include "DocumentFuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::size_t runAll(const char* folder, int (*target)(const std::uint8_t*, std::size_t))
{
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(RODOZIDI_FUZZ_CORPUS) / folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        SCOPED_TRACE(e.path().string());
        target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++n;
    }
    return n;
}

} // namespace

TEST(FuzzCorpus, SeedInputsKeepTheReadersRules)
{
    EXPECT_GE(runAll("reader", rodozidi::fuzz::documentReader), 3u);
    EXPECT_GE(runAll("exchange", rodozidi::fuzz::exchangeText), 2u);
}
