/*
 * Turns raw bytes into a group text and a stroke text, lets DocumentReader rebuild a drawing from
 * them, and aborts when the result breaks a range or a round-trip rule. Both entry points end in
 * readAndCycle, which reads through a QuietPort, checks what was kept and writes it out again. It
 * then feeds the written texts back twice. The group values reach the second half through the
 * port's hand-off and the rest through DocumentSettings, so both are needed to rebuild a group
 * text. Rejected or empty input is a normal outcome and returns 0.
 */
#include "DocumentFuzzTargets.h"

#include "paint/document/Base64.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/ExchangeText.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace rodozidi::fuzz {

namespace {

// Aborts instead of returning an error, since a fuzzer records an abort as a finding; the message
// goes out first because nothing runs after it.
[[noreturn]] void broken(const char* rule, int line)
{
    std::fprintf(stderr, "fuzz target: rule broken at line %d: %s\n", line, rule);
    std::abort();
}

// The do/while makes the macro one statement, so it can be the unbraced body of the loops below.
// Unlike assert it stays active when NDEBUG is defined.
#define FUZZ_CHECK(cond)                                                                                              \
    do {                                                                                                              \
        if (!(cond))                                                                                                  \
            broken(#cond, __LINE__);                                                                                  \
    } while (0)

// The engine side of a read: what the reader hands on is only recorded.
class QuietPort final : public DetachedReaderPort {
public:
    explicit QuietPort(int group) : m_group(group) {}

    // Keeps the last hand-off of a read and stays default-constructed when the reader makes none.
    // groupTextOf takes the group, colour and rosette values from here, as DocumentSettings is not
    // their source.
    GroupHandOff handOff;

    void setTexture(int paper) override { FUZZ_CHECK(paper >= 0 && paper <= 8); }
    std::vector<float> additionalData() override { return { 11, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 50 }; }
    int currentGroup() override { return m_group; }
    void setGroupHandOff(const GroupHandOff& h) override { handOff = h; }
    void setShear(double v) override { FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= 1); }
    void setSqueeze(double v) override { FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= 1); }
    // The egg has meshes for densities 4 to 14; the reader keeps all of them.
    void setEggRodureN(int n) override { FUZZ_CHECK(n >= 4 && n <= 14); }

private:
    int m_group;
};

// The limit is inclusive on both sides: within(-1, 1) holds, while NaN and the infinities fail for
// every limit.
bool within(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

// What replay and the writer rely on: every number finite, every value that
// is turned into an integer inside the integer's range.
void checkRecord(const StrokeRecord& r)
{
    for (float v : r.header)
        FUZZ_CHECK(within(v, 1e8));
    // NaN fails both comparisons, so plain range checks like this one also reject it without a
    // separate isfinite.
    FUZZ_CHECK(r[StrokeField::Layer] >= 0 && r[StrokeField::Layer] <= 3);
    FUZZ_CHECK(r[StrokeField::Brush] >= 0 && r[StrokeField::Brush] <= 11);
    FUZZ_CHECK(r[StrokeField::ShiftIndex] >= 0 && r[StrokeField::ShiftIndex] < 12);
    FUZZ_CHECK(within(r.formatVersion(), 1e6));
    FUZZ_CHECK(r.penRecord.size() <= DocumentReader::kMaxPenRecordLength);
    for (float v : r.penRecord)
        FUZZ_CHECK(within(v, 1e6));
    FUZZ_CHECK(r.sampleCount() <= DocumentReader::kMaxSamples);
    for (const Point& p : r.legacyPoints)
        FUZZ_CHECK(within(p.x, 1e8) && within(p.y, 1e8));
    // Legacy records carry their points in legacyPoints, checked above; the symmetry record and
    // the samples are required of the other records only.
    if (r.isLegacy())
        return;
    // The length has to be settled before element 0 is read below.
    FUZZ_CHECK(r.symmetryRecord.size() >= StrokeRecord::kSymmetryRecordLength);
    const float g = r.symmetryRecord[0];
    // Group 20 stands apart from the range, so 17, 18 and 19 break the rule.
    FUZZ_CHECK((g >= 0 && g <= 16) || g == 20);
    for (float v : r.symmetryRecord)
        FUZZ_CHECK(within(v, 1e6));
    for (const StrokeSample& s : r.samples) {
        FUZZ_CHECK(within(s.x, 1e8) && within(s.y, 1e8));
        FUZZ_CHECK(within(s.force, 1e6) && within(s.angle, 1e6) && within(s.manual, 1e6));
    }
}

void checkSettings(const DocumentSettings& s)
{
    for (double v : { s.bred, s.bgreen, s.bblue })
        FUZZ_CHECK(v >= 0 && v <= 1);
    FUZZ_CHECK(s.backtexturenumb >= 0 && s.backtexturenumb <= 8);
    FUZZ_CHECK(s.designGrid >= 0 && s.designGrid <= 5);
    FUZZ_CHECK(within(s.shear, 1) && within(s.squeeze, 1));
    for (double v : { s.embossPhong, s.embossSensivity, s.embossDepth, s.embossSource })
        FUZZ_CHECK(v >= 0 && v <= 1);
    FUZZ_CHECK(within(s.embossX, 1) && within(s.embossY, 1));
}

// Joins the two places a read leaves its results in: group, colour, rosette and sphere values from
// the hand-off, everything else from the settings.
std::string groupTextOf(const GroupHandOff& h, const DocumentSettings& s)
{
    GroupSettings g;
    g.group = h.group;
    g.colorVar = h.colorVar;
    g.rosetteN = h.rosetteN;
    g.rosetteMir = h.rosetteMir;
    g.sphereCode = h.sphere;
    g.document = s;
    return DocumentWriter::groupText(g);
}

// Reads both texts, checks what was kept, and checks that writing it gives
// texts the reader takes back whole and that settle after one more cycle.
void readAndCycle(std::optional<std::string_view> group, std::string_view strokes, DocumentReaderOptions options,
                  int engineGroup)
{
    DocumentSettings settings;
    DocumentStrokes list;
    QuietPort port(engineGroup);
    // The reader is a temporary that ends with this statement; its results stay behind in
    // settings, list and port, which the checks below use.
    DocumentReader(settings, list, port, options).reconstructFromBothFiles(group, strokes);
    checkSettings(settings);
    for (const StrokeRecord& r : list.strokes)
        checkRecord(r);

    // A record whose only sample was incomplete is written with its header
    // alone, which the format skips.
    const auto whole = static_cast<std::size_t>(std::count_if(list.strokes.begin(), list.strokes.end(),
        [](const StrokeRecord& r) { return r.fieldCount() > StrokeRecord::kHeaderFields; }));
    std::string strokeText = DocumentWriter::strokeText(list.strokes);
    std::string groupText = groupTextOf(port.handOff, settings);
    std::string previous[2];
    // Call the texts written above W0. Cycle 0 reads W0 and writes W1, cycle 1 reads W1 and writes
    // W2. The comparison after the loop is W2 against W1, so the first write may still normalise
    // what the input held, but the second may change nothing.
    for (int cycle = 0; cycle < 2; ++cycle) {
        DocumentSettings againSettings;
        // These texts come from the current writer, so the reader starts from the current storage
        // version, while the first read starts from the default one.
        againSettings.storageVersion = kCurrentStorageVersion;
        DocumentStrokes again;
        QuietPort againPort(engineGroup);
        DocumentReader reader(againSettings, again, againPort, options);
        // The flag tells the two texts apart: false for the group text, true for the strokes.
        reader.reconstructFromString(groupText, false);
        reader.reconstructFromString(strokeText, true);
        // With three kept records, one of them a bare header, whole is 2 and both cycles must read
        // back exactly 2.
        FUZZ_CHECK(again.strokes.size() == whole);
        // Saved before the next two lines overwrite them.
        previous[0] = strokeText;
        previous[1] = groupText;
        strokeText = DocumentWriter::strokeText(again.strokes);
        groupText = groupTextOf(againPort.handOff, againSettings);
    }
    FUZZ_CHECK(strokeText == previous[0]);
    FUZZ_CHECK(groupText == previous[1]);
}

// A function-local static is initialised once, so the discarding log sink is installed on the
// first input and later calls cost almost nothing.
void quiet()
{
    static const bool once = [] {
        setLogSink([](const std::string&) {});
        return true;
    }();
    (void)once;
}

} // namespace

int documentReader(const std::uint8_t* data, std::size_t size)
{
    quiet();
    // Without this there would be no flag byte to read, and size - 1 would wrap to a huge length.
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    DocumentReaderOptions options;
    // Bits 0 to 2 are the options and bit 3 picks the group; higher bits are ignored. A byte of 9
    // gives eggView with group 14.
    options.eggView = flags & 1;
    options.touch3D = flags & 2;
    options.journal = flags & 4;
    const int engineGroup = (flags & 8) ? 14 : 3;
    const auto nul = rest.find('\0');
    std::optional<std::string_view> group;
    std::string_view strokes = rest;
    // Only the first NUL separates, so later ones stay in the stroke text. A NUL at the very start
    // gives a group text that is present but empty, which is not the same as a missing one.
    if (nul != std::string_view::npos) {
        group = rest.substr(0, nul);
        strokes = rest.substr(nul + 1);
    }
    readAndCycle(group, strokes, options, engineGroup);
    return 0;
}

int exchangeText(const std::uint8_t* data, std::size_t size)
{
    quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = ExchangeText::parse(text);
    if (!parsed)
        return 0;
    // Both sides are optionals and parsed holds a value, so a composed text that fails to parse
    // also breaks this rule.
    FUZZ_CHECK(ExchangeText::parse(parsed->compose()) == parsed);
    const std::string picture = Base64::decode(parsed->thumbnailText);
    // Compares decoded bytes, not text, so a thumbnail whose line breaks differ from encodeLines'
    // own does not count as a difference.
    FUZZ_CHECK(Base64::decode(Base64::encodeLines(picture)) == picture);
    // A received drawing is read whole, as the gallery stores it.
    readAndCycle(parsed->groupText, parsed->strokeText, DocumentReaderOptions {}, 3);
    return 0;
}

} // namespace rodozidi::fuzz
