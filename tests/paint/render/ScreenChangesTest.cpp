// A frame that lays out only the screen pixels the strokes reach shows the
// same bytes as a full layout of the screen: two Metal-like engines take the
// same random session (strokes on random layers and brushes, zooms, pans and
// turns, relief, markers, the solid in between), one presenting changes and
// one laying out everything every time.
#include "RenderTestKit.h"

#include "gpu/metal/MBEMetalView.h"
#include "paint/render/MetalRenderBackend.h"
#include "platform/ViewRenderer.h"

#include <QImage>

#include <filesystem>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

struct Session {
    const char* name;
    int group; // kGroupRosette for a rosette of six with mirrors
    bool relief;
    bool solid; // some frames show the solid
    bool markers; // the local symmetry's markers show
    double zoom; // to begin with: far out, a pixel reads coarse mips
    unsigned seed;
};

std::string sessionName(const testing::TestParamInfo<Session>& info) { return info.param.name; }

class ScreenChanges : public ::testing::TestWithParam<Session> {};

INSTANTIATE_TEST_SUITE_P(Sessions, ScreenChanges,
    ::testing::Values(Session { "P6m", 16, false, false, false, 0.15, 7 },
        Session { "P6mRelief", 16, true, false, false, 0.2, 8 }, Session { "P4ReliefMarkers", 9, true, false, true, 1, 9 },
        Session { "Rosette", kGroupRosette, false, true, false, 0.5, 10 },
        Session { "P4gReliefSolid", 11, true, true, false, 0.12, 11 },
        Session { "P3m1Markers", 13, false, false, true, 0.3, 12 }),
    sessionName);

void setUp(EngineRig& rig, const Session& s)
{
    if (s.group == kGroupRosette) {
        SymmetryEngine& sym = rig.sym();
        sym.rosetteMode = true;
        sym.rosetteN = 6;
        sym.rosetteMir = true;
        sym.group = kGroupNone;
        sym.setGroup(kGroupRosette);
        rig.clearPaint();
    } else {
        rig.group(s.group);
    }
    SymmetryEngine& sym = rig.sym();
    sym.globalTrafo = sym.globalTrafo.concat(AffineTransform::makeScale(s.zoom, s.zoom));
    sym.iglobalTrafo = sym.globalTrafo.inverted();
    sym.calculateGridData();
    PaintViewProperties& p = rig.view->properties();
    p.emboss = s.relief;
    p.embossSensivity = 0.9;
    p.embossDepth = 0.4;
    p.embossSource = 0.5;
    p.embossPhong = 0.6;
    if (s.markers) {
        p.localSymMode = true;
        p.localSymEdit = true;
        p.localSymN = 5;
        p.localSymSubN = 3;
        p.localSymSubR = 40;
        p.nibble3 = { 300, 260 };
    }
}

// Zoom out or in a little, pan and turn the view.
void moveView(EngineRig& rig, std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const double s = std::array { 0.7, 0.8, 1.3, 1.0 }[rng() % 4], turn = unit(rng) - 0.5;
    const double dx = 80 * (unit(rng) - 0.5), dy = 80 * (unit(rng) - 0.5);
    SymmetryEngine& sym = rig.sym();
    sym.globalTrafo = sym.globalTrafo.concat(AffineTransform::makeScale(s, s))
                          .concat(AffineTransform::makeRotation(turn))
                          .concat(AffineTransform::makeTranslation(dx, dy));
    sym.iglobalTrafo = sym.globalTrafo.inverted();
    sym.calculateGridData();
}

TEST_P(ScreenChanges, FramesEqualAFullLayoutOverRandomSessions)
{
    const Session& session = GetParam();
    EngineRig changes(EngineKind::Metal, 1), full(EngineKind::Metal, 1);
    ASSERT_TRUE(changes.ok && full.ok);
    metalView(full).setPresentChanges(false);
    EngineRig* rigs[2] = { &changes, &full };
    for (EngineRig* r : rigs) setUp(*r, session);
    std::mt19937 rng(session.seed);
    int strokes = 0, moves = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int action = static_cast<int>(rng() % 6);
        const bool solid = session.solid && action == 0;
        if (action == 1) {
            const auto seed = rng();
            for (EngineRig* r : rigs) {
                std::mt19937 same(seed);
                moveView(*r, same);
            }
            ++moves;
        } else {
            strokeAlike({ rigs[0], rigs[1] }, rng);
            ++strokes;
        }
        for (EngineRig* r : rigs) {
            r->view->properties().showSphere = solid;
            // Some frames only lay the tiles out again from the last composition.
            if (action == 1 && round % 2 == 0) r->view->smrelayout();
            else r->view->relayout();
        }
        const SharedFrame a = changes.view->backend()->presentedFrame(), b = full.view->backend()->presentedFrame();
        ASSERT_TRUE(a && b && !a->pixels.empty());
        ASSERT_TRUE(a->pixels == b->pixels) << "the frames differ";
    }
    EXPECT_GT(strokes, 10);
    EXPECT_GT(moves, 1);
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "screen_changes";
    std::filesystem::create_directories(dir);
    renderToImage(*changes.view).save(QString::fromStdString((dir / (std::string(session.name) + ".png")).string()));
}

} // namespace
