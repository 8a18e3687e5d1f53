/*
 * Registers the engine's programs in a live context and compares the handles each Shader recorded
 * with what GL reports for its linked program. The bundle folder and the context must be in place
 * first, because registering loads sources from the one and links in the other. The manager is
 * shared, so the test removes the programs again while its context still exists.
 */
#include "gpu/gles/GlesPrograms.h"
#include "platform/Paths.h"

#include "GlesTestUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace rodozidi;
using rodozidi::test::LogCapture;

TEST(GlesPrograms, EveryProgramLinksAndEveryListedNameResolves)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    auto ctx = test::makeCurrentContext();
    ASSERT_TRUE(ctx->isCurrent());
    LogCapture log;
    ShaderManager& manager = ShaderManager::sharedManager();
    EXPECT_TRUE(registerEnginePrograms(manager));
    // The message is evaluated only on failure, so front() isn't called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    for (const auto& p : kGlesEnginePrograms) {
        SCOPED_TRACE(p.name);
        auto shader = manager.shaderForName(p.name);
        ASSERT_TRUE(shader);
        const GLuint program = shader->programHandle();
        ASSERT_NE(program, 0u);
        ASSERT_FALSE(shader->attributeHandles.empty());
        ASSERT_FALSE(shader->uniformHandles.empty());
        // Attributes: bound from 1 on, and active in the linked program.
        std::vector<GLint> locations;
        for (const auto& [name, location] : shader->attributeHandles) {
            EXPECT_GE(location, 1) << name;
            EXPECT_EQ(glGetAttribLocation(program, name.c_str()), location) << name;
            locations.push_back(location);
        }
        // Sorted locations must read 1, 2, 3 and so on: {2, 1} passes, while a gap such as {1, 3}
        // or a duplicate fails.
        std::sort(locations.begin(), locations.end());
        for (size_t i = 0; i < locations.size(); ++i)
            EXPECT_EQ(locations[i], static_cast<GLint>(i + 1));
        // Values the passes send that the shared drawing rule ignores (the
        // row shift, the disc's transparency flags, which the target's clear
        // decides, and the screen density).
        const std::set<std::string> ignored { "FilterShader/shift", "MapShaderHyp/tr", "MapShaderHyp/thumbmode",
            "MapShader/retina", "CoronaShader/retina" };
        for (const auto& [name, location] : shader->uniformHandles) {
            if (ignored.count(std::string(p.name) + "/" + name))
                continue;
            // GL reports -1 for a uniform the linker dropped as unused.
            EXPECT_NE(location, -1) << name << " is listed but not used by the program";
        }
    }
    manager.useShader("NoProgram");
    for (const auto& p : kGlesEnginePrograms)
        manager.removeShader(p.name);
    Paths::setBundleFolder("");
}
