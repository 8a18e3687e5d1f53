// Damaged and hostile documents: a seeded random mutator over the golden
// texts. The reader must neither crash nor hang, must leave only values in
// range, and whatever it keeps must survive writing and reading again.
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "platform/core/Log.h"
#include "GoldenTexts.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

using namespace rodozidi;

namespace {

// Edits texts at random from a single generator, which mutate() and the test's own pick() calls
// share. One draw more or less anywhere changes the documents after it, so a failing pass can be
// repeated only with the same seed and the same order of calls.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_rng(seed) {}

    // Works on its own copy and applies the edits one on top of another, so a token inserted in
    // one round can be cut in half by the next. An edit may empty the text, and the later rounds
    // must cope with that.
    std::string mutate(std::string text, const std::vector<std::string>& seeds)
    {
        static const std::vector<std::string> tokens = {
            "!", "&", "$", "{", "}", ",", "\n", "\r", "\r\n", "NSPoint: {", "nan", "inf", "-inf", "-1e39", "1e999",
            "1e-999", "99999999999999999999", "-0", ".", "e", "E+", "strokeData!", "Undo!\n", "Stroke!", "\n\n",
            "StorageVersion!1\n", "Group!14\n", "Sphere!204\n", "RodureN!-7\n", "\xE2\x80\xA8", "\xC2\x85", "\xff",
            "\xC3", "&&&&", "$$$$", "0&0&0&0", "&NSPoint: {1, 2}&0&0&0", "0x1p3", "  ", "\t", "+",
        };
        const int rounds = 1 + pick(8);
        for (int i = 0; i < rounds; ++i) {
            // The position may equal the length, meaning the very end. insert, erase and resize
            // accept that, but a byte cannot be replaced there, so the replacement below draws a
            // position of its own.
            const std::size_t at = text.empty() ? 0 : pick(text.size() + 1);
            switch (pick(8)) {
            case 0:
                if (!text.empty())
                    text[pick(text.size())] = static_cast<char>(pick(256));
                break;
            case 1:
            case 2:
                text.insert(at, tokens[pick(tokens.size())]);
                break;
            case 3:
                if (!text.empty())
                    text.erase(at, 1 + pick(40));
                break;
            // The empty text has to leave before pick(text.size()), since pick(0) has no valid
            // range; this break ends the switch, not the loop over the rounds. The piece is copied
            // out first, so it may go back inside the range it came from.
            case 4: {
                if (text.empty())
                    break;
                const std::size_t from = pick(text.size());
                const std::string piece = text.substr(from, 1 + pick(200));
                text.insert(at, piece);
                break;
            }
            case 5:
                text.resize(at);
                break;
            case 6: {
                const std::string& other = seeds[pick(seeds.size())];
                if (!other.empty())
                    text.insert(at, other.substr(pick(other.size())));
                break;
            }
            // Only the value 7 is left for this branch: a run of 1 to 30 equal digits, long enough
            // to overflow an integer field.
            default:
                text.insert(at, std::string(1 + pick(30), "0123456789"[pick(10)]));
                break;
            }
        }
        return text;
    }

    // Both bounds of the distribution are included, hence n - 1. n must be at least 1: for 0 the
    // unsigned subtraction wraps to the largest value.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }

private:
    std::mt19937 m_rng;
};

// Holds the limits a kept stroke must meet. An ASSERT here ends only this function, so the calling
// loop goes on to the next record after a failure.
void expectSane(const StrokeRecord& r)
{
    for (float v : r.header)
        ASSERT_TRUE(std::isfinite(v));
    ASSERT_GE(r[StrokeField::Layer], 0);
    ASSERT_LE(r[StrokeField::Layer], 3);
    ASSERT_GE(r[StrokeField::Brush], 0);
    ASSERT_LE(r[StrokeField::Brush], 11);
    ASSERT_GE(r[StrokeField::ShiftIndex], 0);
    ASSERT_LT(r[StrokeField::ShiftIndex], 12);
    ASSERT_GE(r[StrokeField::Size], 0);
    ASSERT_LE(r[StrokeField::Size], 100);
    for (float v : r.penRecord)
        ASSERT_TRUE(std::isfinite(v));
    ASSERT_LE(r.penRecord.size(), DocumentReader::kMaxPenRecordLength);
    ASSERT_LE(r.sampleCount(), DocumentReader::kMaxSamples);
    // A legacy stroke must hold at least one point, while a newer one may have no samples at all,
    // because an incomplete one is dropped and its record kept.
    if (r.isLegacy()) {
        ASSERT_GE(r.legacyPoints.size(), 1u);
        for (const Point& p : r.legacyPoints)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= 1e8 && std::fabs(p.y) <= 1e8);
    } else {
        ASSERT_GE(r.symmetryRecord.size(), StrokeRecord::kSymmetryRecordLength);
        const float g = r.symmetryRecord[0];
        ASSERT_TRUE((g >= 0 && g <= 16) || g == 20);
        ASSERT_LE(std::fabs(r.formatVersion()), 1e6f);
        for (const StrokeSample& s : r.samples) {
            ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::fabs(s.x) <= 1e8 && std::fabs(s.y) <= 1e8);
            ASSERT_TRUE(std::isfinite(s.force) && std::isfinite(s.angle) && std::isfinite(s.manual));
        }
    }
}

struct State {
    DocumentSettings settings;
    DocumentStrokes strokes;
    test::DocumentRecordingPort port;
};

// Takes the group values from the last hand-off, or the defaults when the reader made none, and
// the rest from the settings. Egg density and design mode are not filled in and keep their
// defaults in every cycle.
std::string writeGroup(const State& s)
{
    GroupSettings g;
    const GroupHandOff h = s.port.handOffs.empty() ? GroupHandOff {} : s.port.handOffs.back();
    g.group = h.group;
    g.colorVar = h.colorVar;
    g.rosetteN = h.rosetteN;
    g.rosetteMir = h.rosetteMir;
    g.sphereCode = h.sphere;
    g.document = s.settings;
    return DocumentWriter::groupText(g);
}

} // namespace

TEST(DocumentFuzz, DamagedAndHostileDocumentsAreReadSafely)
{
    setLogSink([](const std::string&) {});
    // The order counts: entries 0 and 1 are group texts and entry 2 holds the strokes, which
    // pick(2) and seeds[2] below rely on.
    const std::vector<std::string> seeds = { test::golden("group_plane.txt"), test::golden("group_egg.txt"), test::golden("strokes.txt") };
    for (const auto& s : seeds)
        ASSERT_FALSE(s.empty());
    // Another seed can be tried locally through RODOZIDI_FUZZ_SEED; CI runs the fixed one.
    const char* seedText = std::getenv("RODOZIDI_FUZZ_SEED");
    Mutator mutator(seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10)) : 20261216u);
    std::size_t kept = 0;
    for (int i = 0; i < 12000; ++i) {
        const std::string groupText = mutator.mutate(seeds[mutator.pick(2)], seeds);
        const std::string strokeText = mutator.mutate(seeds[2], seeds);

        State first;
        // Group 14 in about one pass of three, as version 1 strokes are moved under it; 3 stands
        // for a group without that shift.
        first.port.group = mutator.pick(3) == 0 ? 14 : 3;
        DocumentReaderOptions options { mutator.pick(2) == 0, mutator.pick(2) == 0 };
        DocumentReader(first.settings, first.strokes, first.port, options)
            .reconstructFromBothFiles(mutator.pick(8) ? std::optional<std::string_view>(groupText) : std::nullopt,
                                      strokeText);
        ASSERT_TRUE(std::isfinite(first.settings.shear) && std::fabs(first.settings.shear) <= 1);
        ASSERT_TRUE(std::isfinite(first.settings.squeeze) && std::fabs(first.settings.squeeze) <= 1);
        ASSERT_TRUE(std::isfinite(first.settings.embossX) && std::isfinite(first.settings.embossDepth));
        ASSERT_GE(first.settings.bred, 0);
        ASSERT_LE(first.settings.bred, 1);
        for (const auto& r : first.strokes.strokes)
            expectSane(r);
        kept += first.strokes.strokes.size();

        // Whatever was kept is written in a form the reader takes back whole,
        // and settles after one more cycle. A record whose only sample was
        // incomplete is written with the header alone, which the format skips.
        const auto whole = std::count_if(first.strokes.strokes.begin(), first.strokes.strokes.end(),
            [](const StrokeRecord& r) { return r.fieldCount() > StrokeRecord::kHeaderFields; });
        std::string t = DocumentWriter::strokeText(first.strokes.strokes);
        std::string g = writeGroup(first);
        std::vector<std::string> strokeCycles, groupCycles;
        // The first cycle may still change the text, as header-only records disappear and the
        // stroke number changes with them; the second must give the same bytes as the first.
        for (int cycle = 0; cycle < 2; ++cycle) {
            State again;
            // The text comes from the current writer, so conversions for older storage must not
            // touch it.
            again.settings.storageVersion = kCurrentStorageVersion;
            DocumentReader reader(again.settings, again.strokes, again.port);
            // The group text goes first, as a storage version in it decides how strokes are
            // converted.
            reader.reconstructFromString(g, false);
            reader.reconstructFromString(t, true);
            ASSERT_EQ(again.strokes.strokes.size(), static_cast<std::size_t>(whole)) << t;
            t = DocumentWriter::strokeText(again.strokes.strokes);
            g = writeGroup(again);
            strokeCycles.push_back(t);
            groupCycles.push_back(g);
        }
        ASSERT_EQ(strokeCycles[0], strokeCycles[1]);
        ASSERT_EQ(groupCycles[0], groupCycles[1]);
    }
    // The mutations must leave readable documents often enough to test the writer too.
    EXPECT_GT(kept, 5000u);
    setLogSink(nullptr);
}

// No time limit is set here: a reader whose work grows with the square of the length would show up
// as a test that hardly ends. Each text is built around a long run of one byte or one line.
TEST(DocumentFuzz, HugeAndDegenerateTextsEndQuickly)
{
    setLogSink([](const std::string&) {});
    const std::vector<std::string> texts = {
        std::string(1 << 20, '!'),
        std::string(1 << 20, '&'),
        "strokeData!" + std::string(1 << 20, '&') + "\n",
        "strokeData!" + std::string(1 << 20, '$') + "&\n",
        "strokeData!" + std::string(1 << 20, '9') + "\n",
        std::string(1 << 20, '\n'),
        std::string(1 << 18, '\xff'),
        [] {
            std::string s;
            for (int i = 0; i < 20000; ++i)
                s += "Undo!\n";
            return s;
        }(),
    };
    for (const auto& text : texts) {
        State s;
        DocumentReader reader(s.settings, s.strokes, s.port);
        reader.reconstructFromString(text, true);
        reader.reconstructFromString(text, false);
        for (const auto& r : s.strokes.strokes)
            expectSane(r);
    }
    setLogSink(nullptr);
}
