// Writing and reading the stroke text of a large drawing: a full rewrite
// (writeFullData) and a load must stay well below a frame's worth per stroke.
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"

#include <benchmark/benchmark.h>

using namespace rodozidi;

namespace {

// Times both directions of the stroke text on one synthetic drawing, built outside the timed
// loops. The write benchmark serializes the records with DocumentWriter. The read benchmark first
// makes its input with the same writer and then parses it with DocumentReader, so the text it
// reads follows whatever format the writer produces. Both report throughput from the length of
// that text.
class QuietPort : public DetachedReaderPort {
public:
    int currentGroup() override { return 11; }
};

// Sample i of stroke s lies at (100 + 0.37 i, 200 - 0.11 s), so the text carries fractional
// coordinates: sample 2 of stroke 1 is at (100.74, 199.89).
std::vector<StrokeRecord> drawing(int strokes, int samples)
{
    std::vector<StrokeRecord> out;
    for (int s = 0; s < strokes; ++s) {
        StrokeRecord r;
        r.header = { 0.8f, 0.25f, 0.1f, 0.5f, 0.1f, 1, 0, 1, 0.5f, 0.3333333f, 3, 1, 0, 1.570796f, 2, 3, 1 };
        r.penRecord.assign(19, 0.25f);
        r.symmetryRecord = { 11, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        for (int i = 0; i < samples; ++i)
            r.storeNewSample({ 100.0 + i * 0.37, 200.0 - s * 0.11 }, 0.42f, 1.1f, 0.5f);
        out.push_back(std::move(r));
    }
    return out;
}

void BM_WriteStrokeText(benchmark::State& state)
{
    const auto strokes = drawing(static_cast<int>(state.range(0)), 100);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = DocumentWriter::strokeText(strokes);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteStrokeText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadStrokeText(benchmark::State& state)
{
    const std::string text = DocumentWriter::strokeText(drawing(static_cast<int>(state.range(0)), 100));
    QuietPort port;
    for (auto _ : state) {
        // Settings and strokes are made anew in each iteration, so a parse starts from an empty
        // document; making and destroying them is part of the measured time.
        DocumentSettings settings;
        settings.storageVersion = kCurrentStorageVersion;
        DocumentStrokes strokes;
        DocumentReader(settings, strokes, port).reconstructFromString(text, true);
        benchmark::DoNotOptimize(strokes.strokes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadStrokeText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
