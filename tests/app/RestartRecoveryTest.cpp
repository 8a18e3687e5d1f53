// The program as a process: strokes drawn in P6m, the process killed with
// SIGKILL, started again and the recovery offer answered Yes; the layers
// after the replay equal the layers before the kill. Both engines.
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "support/DocumentFakes.h"
#include "ProgramProcess.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RestartRecoveryTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        fs::create_directories(home.path() + "/config");
        std::ofstream(home.path() + "/config/rodozidi.ini") << "[General]\nstartMode=" << GetParam() << "\n";
    }

    // Starts the program on a script; the process is returned running.
    std::unique_ptr<QProcess> launch(const std::string& script)
    {
        return startProgram(home.path(), {}, script, home.file("script-" + std::to_string(++m_runs) + ".txt"),
            QProcess::ForwardedErrorChannel);
    }
    static bool waitFor(const std::string& path, QProcess& process, double seconds = 120)
    {
        return waitForFile(path, process, seconds);
    }

    DocumentTempFolder home;

private:
    int m_runs { 0 };
};

TEST_P(RestartRecoveryTest, KilledProgramRestartsWithTheSameLayers)
{
    const std::string before = home.file("before"), after = home.file("after");
    {
        // The paint view takes touches once the intro has ended.
        auto first = launch("wait\n"
                            "group 16\n"
                            "drag 300 300 420 360 8\n"
                            "drag 520 250 560 430 10\n"
                            "drag 600 520 720 500 6\n"
                            "drag 350 600 350 600 0\n"
                            "layers " + before + "\n"
                            "mark " + home.file("drawn") + "\n");
        ASSERT_TRUE(waitFor(home.file("drawn"), *first)) << "the first run did not draw";
        // No chance to write anything more: what is on disk is all there is.
        first->kill();
        first->waitForFinished(20000);
    }
    const std::string journal = slurp(home.path() + "/Documents/" + DocumentJournal::kStrokeFile);
    ASSERT_NE(journal.find("strokeData!"), std::string::npos) << journal;

    auto second = launch("offer\n"
                         "answer yes\n"
                         "wait\n"
                         "layers " + after + "\n"
                         "quit\n");
    ASSERT_TRUE(second->waitForFinished(120000)) << "the second run did not end";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    for (int layer = 0; layer < 4; ++layer) {
        SCOPED_TRACE(layer);
        const std::string a = slurp(before + "-" + std::to_string(layer) + ".rgba");
        const std::string b = slurp(after + "-" + std::to_string(layer) + ".rgba");
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b) << "the layer read back differs from the one before the kill";
    }
    const std::string painted = slurp(before + "-0.rgba") + slurp(before + "-1.rgba") + slurp(before + "-2.rgba");
    EXPECT_NE(painted.find_first_not_of('\0'), std::string::npos) << "the strokes painted";
}

INSTANTIATE_TEST_SUITE_P(Engines, RestartRecoveryTest, ::testing::Values(1, 2),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Metal" : "OpenGLES"; });

} // namespace
} // namespace rodozidi::test
