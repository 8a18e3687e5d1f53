// A lattice change re-maps every stored sample of a large drawing before the
// redraw starts; the naming reads every stroke's record at each group file write.
#include "symmetry/DesignMode.h"
#include "symmetry/SymmetryEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace rodozidi;

// Strokes of a fixed length: points only, the rest of the record is not read here.
class Drawing : public SymmetryStrokeStore {
public:
    // Every sample starts at the same point, since only the number of samples matters for the
    // load.
    Drawing(int strokes, int samples)
        : points(size_t(strokes), std::vector<Point>(size_t(samples), Point { 12345, -678 }))
    {
    }
    std::vector<std::vector<Point>> points;
    SymmetryRecord record = [] {
        SymmetryRecord r {};
        // The other entries of the record stay zero.
        r[symrec::kGroup] = 10;
        return r;
    }();

    std::size_t strokeCount(SymmetryStrokeList list) const override
    {
        // Only this list has strokes; every other list reads as empty.
        return list == SymmetryStrokeList::Strokes ? points.size() : 0;
    }
    std::size_t entryCount(SymmetryStrokeList, std::size_t s) const override
    {
        // The length a flat stroke record would have: a header of kFirstSample entries, then
        // kSampleEntries for each sample.
        return symrec::kFirstSample + symrec::kSampleEntries * points[s].size();
    }
    std::optional<Point> pointEntry(SymmetryStrokeList, std::size_t s, std::size_t entry) const override
    {
        // Turns a flat entry index back into a sample index. The integer division sends all
        // entries of one sample to the same point, and entry must be at least kFirstSample.
        return points[s][(entry - symrec::kFirstSample) / symrec::kSampleEntries];
    }
    void setPointEntry(SymmetryStrokeList, std::size_t s, std::size_t entry, Point p) override
    {
        points[s][(entry - symrec::kFirstSample) / symrec::kSampleEntries] = p;
    }
    // All strokes share one record, and the setter below drops writes, so each pass reads the same
    // input.
    std::optional<SymmetryRecord> symmetryRecord(SymmetryStrokeList, std::size_t) const override { return record; }
    void setSymmetryRecord(SymmetryStrokeList, std::size_t, const SymmetryRecord&) override {}
    void moveStrokesToPrevious() override {}
    void setJustErased(bool) override {}
    void redrawSilent() override {}
};

void BM_TransformStrokes(benchmark::State& state)
{
    Drawing drawing(int(state.range(0)), 200);
    SymmetryEngine engine(SymmetryEngine::Kind::Metal, SymmetryNeighbours { .strokeStore = &drawing });
    engine.innerSetGroup(6, true);
    double squeeze = 0;
    for (auto _ : state) {
        // Alternates 0.5, 0, 0.5 and so on, so every geometryChanged call sees a squeeze different
        // from the last one.
        squeeze = squeeze == 0 ? 0.5 : 0;
        engine.squeeze = squeeze;
        engine.geometryChanged();
    }
    // Counts samples, not strokes: 100 strokes of 200 samples are 20,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 200);
}
BENCHMARK(BM_TransformStrokes)->Arg(100)->Arg(2000);

void BM_WhoAmI(benchmark::State& state)
{
    Drawing drawing(int(state.range(0)), 1);
    SymmetryEngine engine(SymmetryEngine::Kind::Metal, SymmetryNeighbours { .strokeStore = &drawing });
    for (auto _ : state) {
        engine.whoAmI(false);
        benchmark::DoNotOptimize(engine.who.data());
    }
}
BENCHMARK(BM_WhoAmI)->Arg(10000);

void BM_RosetteList64(benchmark::State& state)
{
    // Building and freeing the list are both part of the measured time.
    for (auto _ : state) {
        auto list = rosetteTransformations(64, true, RosetteLayout::Interleaved);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_RosetteList64);

} // namespace
