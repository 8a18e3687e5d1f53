// A stored stroke's local symmetry on the running main screen: a replay asks
// for no more copies than the local-symmetry panel can make, whatever the
// file says (a forged 64 x 64 made a replay block input for half a minute).
#include "MainScreenFixture.h"

#include "pen/PenRecord.h"
#include "paint/document/StrokeRecord.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/StrokeReplay.h"

namespace rodozidi::test {
namespace {

class ReplayedLocalSymmetry : public MainScreenTest {};

TEST_F(ReplayedLocalSymmetry, CountsAreThoseThePanelCanMake)
{
    struct Case {
        float stored, storedSub;
        int replayed, replayedSub;
    };
    const Case cases[] = { { 7, 1, 7, 1 }, { 32, 12, 32, 12 }, { 64, 64, 32, 12 }, { 1e9f, 1e9f, 32, 12 } };
    AppLauncher& a = launchAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StrokeRecord r;
        r[StrokeField::Red] = 1;
        r[StrokeField::Size] = 0.25f;
        r[StrokeField::Opacity] = 1;
        r[StrokeField::Layer] = 1;
        r[StrokeField::FormatVersion] = 3;
        r.penRecord = PenRecord::resetValues().values();
        r.symmetryRecord.assign(14, 0);
        r.symmetryRecord[2] = 6;
        r.symmetryRecord[static_cast<std::size_t>(StrokeSymmetryField::LocalSymMode)] = 1;
        r.symmetryRecord[static_cast<std::size_t>(StrokeSymmetryField::LocalSymN)] = c.stored;
        r.symmetryRecord[static_cast<std::size_t>(StrokeSymmetryField::LocalSymSubN)] = c.storedSub;
        r.symmetryRecord[static_cast<std::size_t>(StrokeSymmetryField::LocalSymSubR)] = 50;
        r.storeNewSample({ 300, 300 }, 0, 0, 0);
        r.storeNewSample({ 310, 305 }, 0, 0, 0);
        a.store().strokeReplay().redrawSingleStrokeSlow(r, false, false);
        EXPECT_EQ(a.paintView().properties().localSymN, c.replayed);
        EXPECT_EQ(a.paintView().properties().localSymSubN, c.replayedSub);
    }
}

} // namespace
} // namespace rodozidi::test
