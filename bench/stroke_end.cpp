// The end of a stroke as the app runs it on the UI thread when the pen
// lifts: the stroke joining the document, its journal entry, the design-mode
// check and the group file; and the backup of the layer, which the app takes
// at the next stroke's first move. A P6m drawing in a 1024 x 768 view at
// resolution 2 (1024 x 1024 layers) and 4 (2048 x 2048 layers, what a
// desktop runs), with its files in a scratch folder under TMPDIR (on a disk,
// not in memory, so that the disk costs what it costs the user).
//
// Reported per stroke, p50 and p99 over 100 strokes: the stroke end's wall
// time, the UI thread's CPU time in it, and the rest of its wall time split
// by the kernel's scheduler statistics into time runnable but not running
// (other threads had the cores) and time asleep (a lock, a queue, the disk);
// the same for the backup; the stroke end and the next stroke's backup
// together (what this bench called the stroke end before the backup moved
// out of it); the slowest of the next stroke's first two frames (segment,
// present, window paint), which share the cores with whatever the stroke end
// left running; and the thumbnail's picture, taken on the UI thread once
// drawing pauses. Pin it with taskset.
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
#include <fstream>
#include <string>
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

// Wall, CPU and scheduler times of one stretch of the UI thread's work.
class Span {
public:
    // The scheduler's figures are read inside the wall time: a thread
    // preempted while it reads them outside would find the wait counted in
    // the wrong stretch. The two reads add about 0.02 ms to the wall time.
    Span()
        : m_start(Clock::now())
        , m_cpu(threadCpuMs())
        , m_sched(schedTimes())
    {
    }
    struct Times {
        double wall;
        double cpu;
        // Runnable, waiting for a core.
        double runnable;
        // Neither running nor runnable.
        double asleep;
    };
    Times stop() const
    {
        const SchedTimes sched = schedTimes();
        const double cpu = threadCpuMs() - m_cpu;
        const double wall = msSince(m_start);
        const double runnable = sched.waitMs - m_sched.waitMs;
        // The scheduler's run time lags behind a running thread's clock
        // (it is brought up to date at ticks and switches): the CPU time is
        // the thread's clock.
        return { wall, cpu, runnable, std::max(0.0, wall - cpu - runnable) };
    }

private:
    struct SchedTimes {
        double waitMs { 0 };
    };
    // Nanoseconds waited for a core, from /proc/thread-self/schedstat.
    static SchedTimes schedTimes()
    {
        std::ifstream in("/proc/thread-self/schedstat");
        double run = 0, wait = 0;
        in >> run >> wait;
        return { wait / 1e6 };
    }
    Clock::time_point m_start;
    double m_cpu;
    SchedTimes m_sched;
};

struct SpanSeries {
    std::vector<double> wall, cpu, runnable, asleep;
    void add(const Span::Times& t)
    {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
        runnable.push_back(t.runnable);
        asleep.push_back(t.asleep);
    }
    void report(benchmark::State& state, const std::string& name) const
    {
        const std::pair<const char*, const std::vector<double>*> parts[] {
            { "", &wall }, { "_cpu", &cpu }, { "_runnable", &runnable }, { "_asleep", &asleep }
        };
        for (const auto& [part, values] : parts) {
            state.counters[name + part + "_p50_ms"] = bench::percentile(*values, 0.5);
            state.counters[name + part + "_p99_ms"] = bench::percentile(*values, 0.99);
        }
    }
};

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
    SpanSeries end, backup;
    std::vector<double> endAndBackupMs, nextMs, journalMs, groupMs, pauseMs;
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
        double lastEnd = -1;
        for (auto _ : state) {
            const std::vector<Point> pts = strokePoints(n++);
            view->beginStroke(false);
            // The first move takes the backup, then draws the first segment.
            const Span backupSpan;
            view->createBackup();
            backup.add(backupSpan.stop());
            if (lastEnd >= 0)
                endAndBackupMs.push_back(lastEnd + backup.wall.back());
            // The stroke up to its last segment: its first two frames are the
            // ones right after the previous stroke's end.
            double next = 0;
            for (size_t k = 1; k < pts.size(); ++k) {
                const double ms = frame(*view, pts, k);
                if (k <= 2)
                    next = std::max(next, ms);
            }
            if (n > 1)
                nextMs.push_back(next);
            // The stroke end.
            const Span endSpan;
            const auto journal = Clock::now();
            store.addStroke(recordOf(pts, ctrs));
            store.writeStrokeData();
            store.setDesignMode();
            journalMs.push_back(msSince(journal));
            const auto group = Clock::now();
            store.createThmb();
            groupMs.push_back(msSince(group));
            end.add(endSpan.stop());
            lastEnd = end.wall.back();
            // The pause before the next stroke.
            const auto pause = Clock::now();
            store.takeOwedThumbnail();
            pauseMs.push_back(msSince(pause));
        }
        store.waitUntilIdle();
    }
    end.report(state, "end");
    backup.report(state, "backup");
    state.counters["end_and_backup_p50_ms"] = bench::percentile(endAndBackupMs, 0.5);
    state.counters["end_and_backup_p99_ms"] = bench::percentile(endAndBackupMs, 0.99);
    state.counters["journal_p50_ms"] = bench::percentile(journalMs, 0.5);
    state.counters["journal_p99_ms"] = bench::percentile(journalMs, 0.99);
    state.counters["group_p50_ms"] = bench::percentile(groupMs, 0.5);
    state.counters["group_p99_ms"] = bench::percentile(groupMs, 0.99);
    state.counters["pause_thumb_p50_ms"] = bench::percentile(pauseMs, 0.5);
    state.counters["pause_thumb_p99_ms"] = bench::percentile(pauseMs, 0.99);
    state.counters["next_p50_ms"] = bench::percentile(nextMs, 0.5);
    state.counters["next_p99_ms"] = bench::percentile(nextMs, 0.99);
    std::filesystem::remove_all(folder);
    setLogSink(nullptr);
}
BENCHMARK(StrokeEnd)->ArgName("resolution")->Arg(2)->Arg(4)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
