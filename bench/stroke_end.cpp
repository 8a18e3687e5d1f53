// The end of a stroke as the app runs it on the UI thread: the backup, the
// stroke joining the document, its journal entry, the design-mode check and
// the group file, on a P6m drawing in a 1024 x 768 view at resolution 2
// (1024 x 1024 layers) and 4 (2048 x 2048 layers, what a desktop runs), with
// its files in a scratch folder under TMPDIR (on a disk, not in memory, so
// that the syncs cost what they cost the user). Reported per stroke end:
// p50 and p99 of the UI thread's time, and the slowest of the next stroke's
// first two frames (segment, present, window paint), which share the cores
// with whatever the stroke end left running; and the UI thread's CPU time
// of the stroke end, which a loaded machine disturbs less. The thumbnail's
// picture, taken on the UI thread once drawing pauses, is timed on its own
// before the next stroke. Pin it with taskset.
#include "paint/document/StrokeRecord.h"
#include "paint/render/MyPaintView.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "pen/PenRecord.h"
#include "platform/ViewRenderer.h"

#include <QImage>

#include "P6mBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

using namespace rodozidi;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the calling thread: on a loaded machine the wall time mostly
// says how long the scheduler kept the thread waiting.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int kSegments = 12;

// Stroke `n`: a short arc, different for every stroke so each thumbnail differs.
std::vector<Point> strokePoints(int n)
{
    std::vector<Point> pts;
    const Point centre { 60.0 + (n * 37) % 140, 60.0 + (n * 53) % 140 };
    for (int k = 0; k <= kSegments; ++k) {
        const double t = 0.18 * k + n;
        pts.push_back(centre + Point { 40 * std::cos(t), 40 * std::sin(t) });
    }
    return pts;
}

StrokeRecord recordOf(const std::vector<Point>& pts, const MyControls& ctrs)
{
    StrokeRecord rec = bench::p6mStroke({ 0.8f, 0.3f, 0.2f, 1.0f }, ctrs);
    for (const Point& p : pts)
        rec.storeNewSample(p, 0, 0, 0);
    return rec;
}

// One live frame: a segment, the present and the window's paint.
double frame(MyPaintView& view, const std::vector<Point>& pts, size_t n)
{
    const auto start = Clock::now();
    view.renderLineFromPointCoalExp(pts[n >= 3 ? n - 3 : 0], pts[n >= 2 ? n - 2 : 0], pts[n - 1], pts[n], n == 1,
        false);
    view.relayout();
    const QImage window = renderToImage(view);
    benchmark::DoNotOptimize(window.constBits());
    return msSince(start);
}

void StrokeEnd(benchmark::State& state)
{
    bench::quietProgram();
    const auto folder = std::filesystem::temp_directory_path() / "rodozidi-stroke-end-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PaintViewOptions options;
    options.resolution = static_cast<double>(state.range(0));
    auto view = std::make_shared<MyPaintView>(options);
    MyControls ctrs;
    bench::BenchMaster master;
    if (!bench::joinAndInit(*view, ctrs, master, state))
        return;
    std::vector<double> endMs, endCpuMs, nextMs, backupMs, journalMs, thumbMs, pauseMs;
    {
        PaintDocumentStore store(*view, nullptr, PaintDocumentOptions { folder.string() });
        view->layoutSubviews();
        store.initStorageFile();
        view->symmetry().setGroup(16);
        bench::opaquePen(ctrs);
        ctrs.changeSize(0.35f);
        ctrs.setColorR(0.8, 0.3, 0.2);
        view->relayout();
        int n = 0;
        for (auto _ : state) {
            // The stroke, up to its last segment: its first two frames are
            // the ones right after the previous stroke's end.
            const std::vector<Point> pts = strokePoints(n++);
            view->beginStroke(false);
            double next = 0;
            for (size_t k = 1; k < pts.size(); ++k) {
                const double ms = frame(*view, pts, k);
                if (k <= 2)
                    next = std::max(next, ms);
            }
            if (n > 1)
                nextMs.push_back(next);
            // The stroke end.
            const auto start = Clock::now();
            const double startCpu = threadCpuMs();
            view->createBackup();
            backupMs.push_back(msSince(start));
            const auto journal = Clock::now();
            store.addStroke(recordOf(pts, ctrs));
            store.writeStrokeData();
            store.setDesignMode();
            journalMs.push_back(msSince(journal));
            const auto thumbnail = Clock::now();
            store.createThmb();
            thumbMs.push_back(msSince(thumbnail));
            endMs.push_back(msSince(start));
            endCpuMs.push_back(threadCpuMs() - startCpu);
            // The pause before the next stroke.
            const auto pause = Clock::now();
            store.takeOwedThumbnail();
            pauseMs.push_back(msSince(pause));
        }
        store.waitUntilIdle();
    }
    state.counters["end_p50_ms"] = bench::percentile(endMs, 0.5);
    state.counters["end_p99_ms"] = bench::percentile(endMs, 0.99);
    state.counters["end_cpu_p50_ms"] = bench::percentile(endCpuMs, 0.5);
    state.counters["end_cpu_p99_ms"] = bench::percentile(endCpuMs, 0.99);
    state.counters["backup_p50_ms"] = bench::percentile(backupMs, 0.5);
    state.counters["backup_p99_ms"] = bench::percentile(backupMs, 0.99);
    state.counters["journal_p50_ms"] = bench::percentile(journalMs, 0.5);
    state.counters["journal_p99_ms"] = bench::percentile(journalMs, 0.99);
    state.counters["thumb_p50_ms"] = bench::percentile(thumbMs, 0.5);
    state.counters["thumb_p99_ms"] = bench::percentile(thumbMs, 0.99);
    state.counters["pause_thumb_p50_ms"] = bench::percentile(pauseMs, 0.5);
    state.counters["pause_thumb_p99_ms"] = bench::percentile(pauseMs, 0.99);
    state.counters["next_p50_ms"] = bench::percentile(nextMs, 0.5);
    state.counters["next_p99_ms"] = bench::percentile(nextMs, 0.99);
    std::filesystem::remove_all(folder);
    setLogSink(nullptr);
}
BENCHMARK(StrokeEnd)->ArgName("resolution")->Arg(2)->Arg(4)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
