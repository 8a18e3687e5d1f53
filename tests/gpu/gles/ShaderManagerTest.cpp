/*
 * Drives a ShaderManager through building, selecting, replacing and removing programs, and checks
 * both the manager's own state and the driver's. The fixture makes a context current, fills a map
 * with descriptions and sources, and gives the manager a loader that reads this map. The manager's
 * GL calls are recorded by a counting wrapper, which shows whether a call was skipped or repeated,
 * while direct GL queries tell what the driver really holds. Several tests reset the wrapper after
 * their preparation, so its records cover just the step under test.
 */
#include "gpu/gles/ShaderManager.h"

#include "GlesTestUtil.h"
#include "support/GlesCountingGl.h"

#include <gtest/gtest.h>

#include <map>

using namespace rodozidi;
using rodozidi::test::GlesCountingGl;
using rodozidi::test::LogCapture;

namespace {

// Reads both attributes, so both stay active in the linked program; an unread one could be dropped
// and would then have no location.
const char* kVertex = R"(
attribute vec2 position;
attribute vec2 texCoords;
varying vec2 v_tex;
void main() { v_tex = texCoords; gl_Position = vec4(position, 0.0, 1.0); }
)";
// v_tex has the vertex stage's name and type, as linking requires. unusedHere is declared but
// never read, which leaves tint as the one active uniform.
const char* kFragment = R"(
precision mediump float;
uniform vec4 tint;
uniform float unusedHere;
varying vec2 v_tex;
void main() { gl_FragColor = tint * vec4(v_tex, 1.0, 1.0); }
)";
// Declares a varying the vertex stage does not write: compiles, cannot link.
const char* kFragmentUnmatched = R"(
precision mediump float;
varying vec3 v_other;
void main() { gl_FragColor = vec4(v_other, 1.0); }
)";

// The order of the attributes matters: position gets location 1 and texCoords 2. unusedHere is
// listed although the shader never reads it, to cover a listed name that has no location.
const char* kShaderDescription = R"(<plist version="1.0"><dict>
<key>Files</key><array><string>T.vsh</string><string>T.fsh</string></array>
<key>Attributes</key><array><string>position</string><string>texCoords</string></array>
<key>Uniforms</key><array><string>tint</string><string>unusedHere</string></array>
</dict></plist>)";

// Builds a description with one attribute and no uniforms, so the failing cases differ in their
// fragment file alone.
std::string description(const std::string& vsh, const std::string& fsh)
{
    return "<plist><dict><key>Files</key><array><string>" + vsh + "</string><string>" + fsh
        + "</string></array><key>Attributes</key><array><string>position</string></array>"
          "<key>Uniforms</key><array/></dict></plist>";
}

class ShaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the manager builds anything. A failed assertion in SetUp also keeps
        // the test body from running.
        ctx = test::makeCurrentContext();
        ASSERT_TRUE(ctx->isCurrent());
        // Each faulty entry fails at its own stage: file extension, compiling, linking, loading a
        // source, parsing, or the type of the root element. T.glsl and Nowhere.fsh have no entry
        // here, yet T.glsl is expected to be refused for its extension, not for being absent.
        files = {
            { "T.vsh", kVertex },
            { "T.fsh", kFragment },
            { "Bad.fsh", "void main() { this is not glsl; }" },
            { "Unmatched.fsh", kFragmentUnmatched },
            { "T.plist", kShaderDescription },
            { "Glsl.plist", description("T.vsh", "T.glsl") },
            { "Bad.plist", description("T.vsh", "Bad.fsh") },
            { "Unmatched.plist", description("T.vsh", "Unmatched.fsh") },
            { "Missing.plist", description("T.vsh", "Nowhere.fsh") },
            { "Broken.plist", "<plist><dict><key>Files</key>" },
            { "Array.plist", "<plist><array/></plist>" },
        };
        // The lambda looks in the map at each call. An absent name gives nullopt, which keeps a
        // missing file apart from an empty one.
        manager = std::make_unique<ShaderManager>(gl, [this](const std::string& f) -> std::optional<std::string> {
            const auto it = files.find(f);
            if (it == files.end())
                return std::nullopt;
            return it->second;
        });
    }

    GLuint currentProgram()
    {
        // Starting from -1 keeps a query that writes nothing from passing as program 0.
        GLint p = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &p);
        return static_cast<GLuint>(p);
    }

    // Members are destroyed in reverse order: the manager goes first, while the files and the GL
    // wrapper it refers to still exist, and this reference to the context goes last.
    std::shared_ptr<GlesContext> ctx;
    GlesCountingGl gl;
    std::map<std::string, std::string> files;
    std::unique_ptr<ShaderManager> manager;
};

} // namespace

TEST_F(ShaderManagerTest, AttributesBindFromLocationOneAndUniformsResolve)
{
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    ASSERT_NE(s->programHandle(), 0u);
    EXPECT_EQ(glGetAttribLocation(s->programHandle(), "position"), 1);
    EXPECT_EQ(glGetAttribLocation(s->programHandle(), "texCoords"), 2);
    // Comparing the whole map also catches surplus entries, which single lookups would not.
    EXPECT_EQ(s->attributeHandles, (std::map<std::string, GLint> { { "position", 1 }, { "texCoords", 2 } }));
    EXPECT_EQ(s->attributeLocation("position"), 1);
    EXPECT_EQ(s->attributeLocation("nothing"), -1);
    EXPECT_GE(s->uniformLocation("tint"), 0);
    EXPECT_EQ(s->uniformLocation("tint"), glGetUniformLocation(s->programHandle(), "tint"));
}

TEST_F(ShaderManagerTest, UniformLocationIsMinusOneForUnlistedAndUnusedNames)
{
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    ASSERT_NE(s->programHandle(), 0u);
    // "tint" is the only active uniform, so the driver gives it location 0:
    // answering 0 for unknown names would alias it.
    EXPECT_EQ(s->uniformLocation("tint"), 0);
    EXPECT_EQ(s->uniformLocation("unusedHere"), -1); // listed, removed by the compiler
    EXPECT_EQ(s->uniformLocation("neverListed"), -1);
    // The lookup must not insert. Reading a std::map with operator[] would store a 0 for the
    // unknown name, and 0 is a valid location.
    EXPECT_EQ(s->uniformHandles.count("neverListed"), 0u);
}

TEST_F(ShaderManagerTest, SelectingTheSameNameTwiceSwitchesOnce)
{
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    gl.reset();
    EXPECT_EQ(manager->useShader("TileShader"), s);
    EXPECT_EQ(manager->useShader("TileShader"), s);
    // One entry for two selections: the second finds the program already active and issues no
    // call.
    EXPECT_EQ(gl.useProgramCalls, (std::vector<GLuint> { s->programHandle() }));
    EXPECT_EQ(currentProgram(), s->programHandle());
    EXPECT_EQ(manager->activeProgram(), s->programHandle());
    EXPECT_EQ(manager->currentShader(), s);
}

TEST_F(ShaderManagerTest, UnknownNameMakesProgramZeroCurrentUntilANamedOneIsSelected)
{
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    manager->useShader("TileShader");
    gl.reset();
    // An unknown name deselects rather than keeping the previous program, so later drawing cannot
    // use the wrong shader unnoticed.
    EXPECT_EQ(manager->useShader("NoSuchShader"), nullptr);
    EXPECT_EQ(manager->currentShader(), nullptr);
    EXPECT_EQ(currentProgram(), 0u);
    EXPECT_EQ(manager->activeProgram(), 0u);
    manager->useShader("NoSuchShader"); // already 0: no call
    manager->useShader("TileShader");
    // Three selections give two calls: 0 for the first unknown name, none for its repetition, then
    // the named program.
    EXPECT_EQ(gl.useProgramCalls, (std::vector<GLuint> { 0, s->programHandle() }));
    EXPECT_EQ(currentProgram(), s->programHandle());
}

TEST_F(ShaderManagerTest, ReRegisteringReplacesAndDeletesTheOldProgram)
{
    auto first = manager->createShader("TileShader", std::string("T.plist"));
    // Copied now, because the replacement sets the old shader's handle to 0.
    const GLuint oldProgram = first->programHandle();
    manager->useShader("TileShader");
    gl.reset();
    auto second = manager->createShader("TileShader", std::string("T.plist"));
    ASSERT_NE(second->programHandle(), 0u);
    EXPECT_NE(second->programHandle(), oldProgram);
    EXPECT_EQ(manager->shaderForName("TileShader"), second);
    // The old one was active: program 0 during the replacement, then deleted.
    EXPECT_EQ(gl.useProgramCalls, (std::vector<GLuint> { 0 }));
    EXPECT_EQ(gl.deletedPrograms, (std::vector<GLuint> { oldProgram }));
    // Counted since the reset, so these are one vertex and one fragment shader, the pair of a
    // single build.
    EXPECT_EQ(gl.deletedShaders.size(), 2u);
    // GL only marks a program for deletion while it is current. Switching to 0 first is what makes
    // the old name invalid at once.
    EXPECT_FALSE(glIsProgram(oldProgram));
    EXPECT_EQ(first->programHandle(), 0u); // holders of the old shader draw nothing
    EXPECT_EQ(manager->activeProgram(), 0u);
    // A selection after re-registration always issues the call.
    manager->useShader("TileShader");
    // Looks at the last call alone, since the 0 from the replacement is still in the list.
    EXPECT_EQ(gl.useProgramCalls.back(), second->programHandle());
    EXPECT_EQ(currentProgram(), second->programHandle());
}

TEST_F(ShaderManagerTest, ReplacingAnInactiveProgramDoesNotTouchTheCurrentOne)
{
    auto other = manager->createShader("Other", std::string("T.plist"));
    auto first = manager->createShader("TileShader", std::string("T.plist"));
    manager->useShader("Other");
    gl.reset();
    manager->createShader("TileShader", std::string("T.plist"));
    // The replaced program was not the active one, so no switch to 0 is needed and Other stays
    // selected.
    EXPECT_TRUE(gl.useProgramCalls.empty());
    EXPECT_EQ(gl.deletedPrograms.size(), 1u);
    EXPECT_EQ(currentProgram(), other->programHandle());
}

TEST_F(ShaderManagerTest, RemovingDropsTheNameAndTheProgram)
{
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    const GLuint program = s->programHandle();
    manager->useShader("TileShader");
    manager->removeShader("TileShader");
    manager->removeShader("TileShader"); // unknown now: ignored
    EXPECT_EQ(manager->shaderForName("TileShader"), nullptr);
    EXPECT_EQ(currentProgram(), 0u);
    EXPECT_FALSE(glIsProgram(program));
}

TEST_F(ShaderManagerTest, EveryBuildFailureLogsOneLineAndRegistersAProgramlessShader)
{
    struct Case {
        const char* file;
        const char* expected;
    };
    // Compile failures name the source file, while the link failure names the program, since it
    // concerns both stages together.
    const Case cases[] = {
        { "Glsl.plist", "Failed to compile shader: T.glsl: Unknown shader file extension" },
        { "Bad.plist", "Failed to compile shader: Bad.fsh:" },
        { "Missing.plist", "Failed to compile shader: Nowhere.fsh: Failed to load shader source" },
        { "Unmatched.plist", "Failed to link program: Broken (" },
        { "Nowhere.plist", "Failed to load shader description: Nowhere.plist" },
        { "Broken.plist", "Failed to load shader description: Broken.plist (program Broken): line 1:" },
        { "Array.plist", "Failed to load shader description: Array.plist (program Broken): not a dictionary" },
    };
    // The same name is registered in each round, so from the second round on a programless shader
    // is also replaced.
    for (const auto& c : cases) {
        LogCapture log;
        gl.reset();
        auto s = manager->createShader("Broken", std::string(c.file));
        EXPECT_EQ(s->programHandle(), 0u) << c.file;
        EXPECT_EQ(manager->shaderForName("Broken"), s) << c.file;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // Tests for a prefix: rfind starting at 0 can match only at the beginning. The text after
        // it may come from the driver or parser and is left open.
        EXPECT_EQ(lines[0].rfind(c.expected, 0), 0u) << lines[0];
        // Nothing of the failed build stays in the driver.
        if (gl.createdPrograms) {
            // Cases that fail before a program object is created have nothing to delete and skip
            // this check.
            EXPECT_EQ(gl.deletedPrograms.size(), 1u) << c.file;
        }
        // Selecting it makes program 0 current and nothing draws with it.
        manager->useShader("Broken");
        EXPECT_EQ(currentProgram(), 0u);
        EXPECT_EQ(s->uniformLocation("tint"), -1);
    }
}

TEST_F(ShaderManagerTest, WithoutACurrentContextNothingIsBuiltOrSelected)
{
    LogCapture log;
    // The context from SetUp really stays current; this flag alone makes the manager see none.
    gl.hideContext = true;
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    EXPECT_EQ(s->programHandle(), 0u);
    EXPECT_EQ(gl.createdPrograms, 0);
    manager->useShader("TileShader");
    manager->useShader("TileShader");
    EXPECT_TRUE(gl.useProgramCalls.empty());
    EXPECT_EQ(log.count("No OpenGL ES context is current"), 2); // the build, then the first selection
}

TEST_F(ShaderManagerTest, ASelectionInAnotherContextIsIssuedThere)
{
    auto s = manager->createShader("TileShader", std::string("T.plist"));
    manager->useShader("TileShader");
    // Program objects are shared between the two contexts, but which program is current belongs to
    // each context.
    auto other = test::makeCurrentContext();
    ASSERT_TRUE(other->isCurrent());
    gl.reset();
    // Comparing program names alone would skip this call, so the manager must also take account of
    // the context it last selected in.
    manager->useShader("TileShader"); // same program name, shared, but not current here yet
    EXPECT_EQ(gl.useProgramCalls, (std::vector<GLuint> { s->programHandle() }));
    EXPECT_EQ(currentProgram(), s->programHandle());
    // Makes the fixture's own context current again before the members are destroyed.
    other->doneCurrent();
    ctx->makeCurrent();
}
