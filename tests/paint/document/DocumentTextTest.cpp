/*
 * Runs DocumentReader and DocumentWriter against each other and against hand-written texts.
 * Reading gathers the settings, strokes, recording port and log lines that a reader fills; each
 * call builds a new reader on that same state, so results and options carry over between calls.
 * Group values are checked through the last hand-off and the recorded port calls, strokes through
 * the list. The stroke tests change single entries of strokeFields(), join them and wrap them in
 * entry(). Setting storage version 4 beforehand keeps the reader from treating the strokes as
 * older storage, which it scales or converts.
 */
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "platform/core/Log.h"
#include "GoldenTexts.h"
#include "support/DocumentFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace rodozidi;
using rodozidi::test::DocumentRecordingPort;

namespace {

// Reads texts into a fresh engine state and records what the reader did.
struct Reading {
    DocumentSettings settings;
    DocumentStrokes strokes;
    DocumentRecordingPort port;
    DocumentReaderOptions options;
    std::vector<std::string> log;

    // The sink is global and captures this object's address: the Reading built last gets the
    // lines, and an object must not be copied or moved while the sink points to it.
    Reading() { setLogSink([this](const std::string& l) { log.push_back(l); }); }
    ~Reading() { setLogSink(nullptr); }

    // The options are taken as they stand now, so tests set them before the first text is read.
    DocumentReader reader() { return DocumentReader(settings, strokes, port, options); }
    void group(std::string_view text) { reader().reconstructFromString(text, false); }
    void stroke(std::string_view text) { reader().reconstructFromString(text, true); }
    void both(std::optional<std::string_view> g, std::string_view s) { reader().reconstructFromBothFiles(g, s); }
    // Needs a group text to have been read, as back() on an empty list is undefined.
    const GroupHandOff& handOff() const { return port.handOffs.back(); }
};

// Group settings as the reader leaves them, for writing back.
GroupSettings groupFrom(const Reading& r, bool design, int rodureN, bool dense)
{
    // The egg density and its doubling do not come with the hand-off; the reader passes them
    // through port calls, so callers dig them out and hand them in.
    GroupSettings g;
    const auto& h = r.handOff();
    g.group = h.group;
    g.colorVar = h.colorVar;
    g.rosetteN = h.rosetteN;
    g.rosetteMir = h.rosetteMir;
    g.sphereCode = h.sphere;
    g.eggRodureN = rodureN;
    g.eggDoubleDense = dense;
    g.design = design;
    g.document = r.settings;
    return g;
}

std::string header() { return DocumentWriter::kHeaderLine; }

// The number is 0 for each entry; tests with several of them still expect separate strokes, so the
// order of the lines counts, not the number.
std::string entry(const std::string& fields) { return "Stroke!0\nstrokeData!" + fields + "\n"; }

// A version-3 stroke with one sample whose fields can be replaced.
std::vector<std::string> strokeFields()
{
    // Entries 0 to 18 are the header: size at 3, format version at 15, pen record at 17 and
    // symmetry record at 18. Entry 19 starts the one sample, a point followed by force, angle and
    // manual. Tests address fields by these positions.
    return { "0.8", "0.25", "0.1", "10", "0.1", "1", "0", "1", "0.5", "0.25", "3", "1", "0", "1.5", "2", "3", "0",
             "0$0$0.5$2$1$0.25$0$0$0$0$0$0$0$0$0$0$0$0$1", "11$0$6$0$0$0$0$0$0$0$0$0$0$0",
             "NSPoint: {1000, 2000}", "50", "120", "7" };
}

std::string join(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        out += (i ? "&" : "") + fields[i];
    return out;
}

} // namespace

TEST(DocumentGolden, GroupTextsRoundTripByteForByte)
{
    for (const char* name : { "group_plane.txt", "group_egg.txt" }) {
        const std::string text = golden(name);
        ASSERT_FALSE(text.empty()) << name;
        Reading r;
        r.group(text);
        // Starting values for a text that makes the reader call neither setter.
        int rodureN = 10;
        bool dense = false;
        for (const auto& c : r.port.calls) {
            if (c.starts_with("setEggRodureN "))
                rodureN = std::stoi(c.substr(14));
            if (c.starts_with("setEggDoubleDense "))
                dense = c.back() == '1';
        }
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty log.
        EXPECT_TRUE(r.log.empty()) << r.log.front();
        EXPECT_EQ(DocumentWriter::groupText(groupFrom(r, r.port.called("design 1"), rodureN, dense)), text) << name;
    }
}

TEST(DocumentGolden, StrokeTextRoundTripsByteForByte)
{
    const std::string text = golden("strokes.txt");
    Reading r;
    r.settings.storageVersion = 4;
    r.stroke(text);
    ASSERT_EQ(r.strokes.strokes.size(), 3u);
    EXPECT_TRUE(r.log.empty()) << r.log.front();
    EXPECT_TRUE(r.strokes.strokes[2].isLegacy());
    EXPECT_EQ(r.strokes.strokes[2].legacyPoints.size(), 4u);
    EXPECT_EQ(r.strokes.strokes[0].samples.size(), 3u);
    EXPECT_EQ(r.strokes.strokes[0].fieldCount(), 31u);
    EXPECT_EQ(DocumentWriter::strokeText(r.strokes.strokes), text);
}

TEST(DocumentWriter, StrokeEntriesAndLegacyFields)
{
    auto r = test::documentSampleStroke(1);
    EXPECT_EQ(DocumentWriter::strokeEntry(r, 4),
              "Stroke!4\nstrokeData!0.8&0.25&0.1&0.5&0.1&1&0&1&0.5&0.25&3&1&0&1.5&2&3&1&"
              "0$0$0.5$2$1$0.25$0$0$0$0$0$0$0$0$0$0$0$0$1&11$0$6$0$0$0$0$0$0$0$0$0$0$0&"
              "NSPoint: {1250, 30000}&50&120&0\n");
    // Version 0: fields 17 and 18 as single numbers, no "$".
    r[StrokeField::FormatVersion] = 0;
    // Both records shrink to one entry each, so there is nothing to join with "$"; the point then
    // follows without force, angle or manual.
    r.penRecord = { 2 };
    r.symmetryRecord = { 5 };
    r.legacyPoints = { { 1, 2 } };
    const std::string legacy = DocumentWriter::strokeFields(r);
    EXPECT_EQ(legacy.find('$'), std::string::npos);
    EXPECT_TRUE(legacy.ends_with("&0&1&2&5&NSPoint: {1, 2}")) << legacy;

    const std::vector<StrokeRecord> three(3, test::documentSampleStroke(1));
    const std::string full = DocumentWriter::strokeText(three);
    EXPECT_TRUE(full.starts_with("WendeloData:\nStroke!2\n"));
    // One header line and two lines for each of three strokes, all numbered 2, the last index.
    EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 7);
    EXPECT_EQ(full.find("Stroke!0"), std::string::npos);
}

TEST(DocumentWriter, ColourComponentsAreRoundedSoALoadSaveCycleDoesNotDrift)
{
    GroupSettings g;
    g.document.bred = 0.2f;
    // Stored as thousandths: 999.9 rounds to 1000 and 0.5 to 1, where cutting off would give 999
    // and 0.
    g.document.bgreen = 0.9999f;
    g.document.bblue = 0.0005f;
    const std::string text = DocumentWriter::groupText(g);
    EXPECT_NE(text.find("Red!200\n"), std::string::npos);
    EXPECT_NE(text.find("Green!1000\n"), std::string::npos);
    EXPECT_NE(text.find("Blue!1\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);

    // Every stored component survives any number of cycles.
    for (int stored = 0; stored <= 1000; ++stored) {
        Reading r;
        r.group("Red!" + std::to_string(stored) + "\n");
        GroupSettings again;
        again.document = r.settings;
        // A thousandth need not be exact as a float, so multiplied back it can land just under the
        // stored number; rounding brings that number back. The search includes the line end, so
        // Red!1 does not match Red!10.
        EXPECT_NE(DocumentWriter::groupText(again).find("Red!" + std::to_string(stored) + "\n"), std::string::npos)
            << stored;
    }
}

TEST(DocumentReader, GroupCases)
{
    Reading r;
    // The first line has no "!" and changes nothing. RosetteMir!2 reads as false, unlike
    // RosetteMir!1 further down.
    r.group("WendeloData:\nRed!999\nGreen!0\nBlue!1000\nVar!1\nRosetteMir!2\nVar!2\nGroup!4\n");
    EXPECT_FLOAT_EQ(r.settings.bred, 0.999f);
    EXPECT_EQ(r.settings.bgreen, 0);
    EXPECT_EQ(r.settings.bblue, 1.0f);
    EXPECT_EQ(r.handOff().colorVar, 2); // the last Var line wins
    EXPECT_FALSE(r.handOff().rosetteMir);
    EXPECT_EQ(r.handOff().group, 4);
    // clearBack must be the first call and setGroup the last, whatever the order of the lines.
    EXPECT_EQ(r.port.calls.front(), "clearBack");
    EXPECT_EQ(r.port.calls.back(), "setGroup");

    Reading yes;
    // Words read as 0, so "yes" leaves design mode and "x" gives no red, while 1.000000 counts as
    // set.
    yes.group("RosetteMir!1\nDesign!yes\nRed!x\nPattern!2\nSquareRosettes!1.000000\n");
    EXPECT_TRUE(yes.handOff().rosetteMir);
    EXPECT_TRUE(yes.port.called("design 0"));
    EXPECT_TRUE(yes.port.called("switchFromDesignMode"));
    EXPECT_EQ(yes.settings.bred, 0);
    EXPECT_EQ(yes.handOff().texture, 2);
    EXPECT_TRUE(yes.handOff().squareRosettes);
    EXPECT_TRUE(yes.port.called("setTexture 2"));

    Reading design;
    // A line with two "!", an unknown key, a line without "!" and an empty one must not stop the
    // lines before them from taking effect.
    design.group("Design!1.000000\nShear!0.5\nBad!!line\nUnknown!3\nnobang\n\n");
    EXPECT_TRUE(design.port.called("design 1"));
    EXPECT_TRUE(design.port.called("switchToDesignMode"));
    EXPECT_EQ(design.settings.shear, 0.5);
    EXPECT_TRUE(design.port.called("toolUpdate"));
}

TEST(DocumentReader, EggLinesOnlyWhereTheEngineHasAnEggView)
{
    Reading metal;
    metal.group("RodureN!3\nEggDD!1\nSphere!202\n");
    EXPECT_TRUE(metal.port.called("setEggRodureN 4")); // applied, within the egg densities
    EXPECT_TRUE(metal.port.called("setEggDoubleDense 1"));
    EXPECT_EQ(metal.handOff().sphere, 202);

    Reading gles;
    gles.options.eggView = false;
    gles.group("RodureN!3\nEggDD!1\nSphere!202\n");
    // Both the raw 3 and the raised 4 are ruled out, so neither form of the call may come through.
    EXPECT_FALSE(gles.port.called("setEggRodureN 3"));
    EXPECT_FALSE(gles.port.called("setEggRodureN 4"));
    EXPECT_EQ(gles.handOff().sphere, -1); // the engine's current view is kept
}

TEST(DocumentReader, StrokeJournalAppliesUndoInOrder)
{
    auto fields = strokeFields();
    // Changes only the red value in the shared fields, so red tells the strokes apart afterwards.
    auto stroke = [&](const char* red) {
        fields[0] = red;
        return entry(join(fields));
    };
    Reading r;
    r.settings.storageVersion = 4;
    // The undo takes off 0.2, the stroke before it, and 0.3 then moves into its place.
    r.stroke(header() + stroke("0.1") + stroke("0.2") + "Undo!\n" + stroke("0.3"));
    ASSERT_EQ(r.strokes.strokes.size(), 2u);
    EXPECT_FLOAT_EQ(r.strokes.strokes[0][StrokeField::Red], 0.1f);
    EXPECT_FLOAT_EQ(r.strokes.strokes[1][StrokeField::Red], 0.3f);

    Reading empty;
    // A stroke and a redo left from before must not mix with the text just read, and undos with
    // nothing to take back are passed over.
    empty.strokes.strokes.push_back(test::documentSampleStroke());
    empty.strokes.redostrokes.push_back(test::documentSampleStroke());
    empty.stroke("Undo!\nUndo!\n" + header() + stroke("0.4"));
    ASSERT_EQ(empty.strokes.strokes.size(), 1u);
    EXPECT_TRUE(empty.strokes.redostrokes.empty());
}

// A record is kept whatever its length past the header: only an incomplete
// trailing sample is dropped, so strokes and "Undo!" lines stay in step.
TEST(DocumentReader, IncompleteTrailingSamplesAreDroppedNotTheRecord)
{
    auto fields = strokeFields(); // 23 fields, one sample
    std::vector<std::string> more = fields;
    // Four more samples make 39 fields; each case below cuts this list to its length.
    for (int i = 0; i < 4; ++i)
        more.insert(more.end(), { "NSPoint: {1100, 2100}", "40", "110", "6" });
    struct Case {
        std::size_t fields;
        std::size_t samples;
        std::size_t logLines;
    };
    // Past the 19 header fields, each full group of four is a sample: 35 - 19 = 16 gives four,
    // while 37 leaves two fields over, which are dropped with one log line.
    const Case cases[] = {
        { 19, 0, 1 }, // too short to be a stroke: skipped
        { 20, 0, 1 }, // the format's own example: a point without its values
        { 22, 0, 1 },
        { 23, 1, 0 },
        { 35, 4, 0 },
        { 37, 4, 1 },
    };
    for (const auto& c : cases) {
        const std::vector<std::string> cut(more.begin(), more.begin() + static_cast<long>(c.fields));
        Reading r;
        r.settings.storageVersion = 4;
        // A stroke before it, and an undo after it that must take this record off.
        fields[0] = "0.1";
        r.stroke(header() + entry(join(fields)) + entry(join(cut)) + "Undo!\n");
        EXPECT_EQ(r.log.size(), c.logLines) << c.fields;
        // With 19 fields the damaged record is not added, so the undo takes off the good stroke
        // before it and nothing remains; in the other cases it takes off the damaged one.
        ASSERT_EQ(r.strokes.strokes.size(), c.fields == 19 ? 0u : 1u) << c.fields;
        if (c.fields == 19)
            continue;
        // more was copied before red became 0.1 and still holds 0.8, so this shows which of the
        // two strokes is left.
        EXPECT_FLOAT_EQ(r.strokes.strokes[0][StrokeField::Red], 0.1f) << c.fields;
        // Reading again replaces the list, so the damaged record now stands alone. It can add log
        // lines too, which is why the count is checked before.
        r.stroke(header() + entry(join(cut)));
        ASSERT_EQ(r.strokes.strokes.size(), 1u) << c.fields;
        EXPECT_EQ(r.strokes.strokes[0].samples.size(), c.samples) << c.fields;
    }

    // A legacy stroke is a header and points, any number of them.
    std::vector<std::string> twenty(fields.begin(), fields.begin() + 20);
    // Format version 0 turns the same 20 fields, which gave no sample above, into a complete
    // stroke of one point.
    twenty[15] = "0";
    twenty[17] = "0";
    twenty[18] = "0";
    Reading r;
    r.stroke(header() + entry(join(twenty)) + entry(join(fields)));
    ASSERT_EQ(r.strokes.strokes.size(), 2u);
    EXPECT_EQ(r.strokes.strokes[0].fieldCount(), 20u);
    EXPECT_EQ(r.strokes.strokes[1].fieldCount(), 23u);
}

// Only the journal's append can tear: its last line without a line feed is
// skipped with a log line. Group texts and received texts are read whole.
TEST(DocumentReader, OnlyTheJournalsLastLineCanBeTorn)
{
    auto fields = strokeFields();
    const std::string whole = entry(join(fields));
    const std::string record = "Stroke!1\nstrokeData!" + join(fields);
    struct Case {
        const char* name;
        bool journal;
        std::string text;
        std::size_t strokes;
        std::size_t logLines;
    };
    // In the journal the unended line is dropped with a log line, leaving the first stroke; in a
    // received text the same ending is read: one more stroke, or an undo that takes the only one
    // off. A carriage return with a line feed counts as an end.
    const Case cases[] = {
        // Cut off mid-write: its number text "12" would read as a sample.
        { "torn record", true, header() + whole + record.substr(0, record.size() - 1), 1, 1 },
        { "torn undo", true, header() + whole + "Undo!", 1, 1 },
        { "whole undo", true, header() + whole + "Undo!\r\n", 0, 0 },
        { "received, no final line feed", false, header() + whole + record, 2, 0 },
        { "received undo", false, header() + whole + "Undo!", 0, 0 },
        // Other line separators split as well.
        { "separators", false, header() + "Stroke!0\xE2\x80\xA8strokeData!" + join(fields) + "\xC2\x85", 1, 0 },
    };
    for (const auto& c : cases) {
        Reading r;
        r.settings.storageVersion = 4;
        r.options.journal = c.journal;
        r.stroke(c.text);
        EXPECT_EQ(r.strokes.strokes.size(), c.strokes) << c.name;
        EXPECT_EQ(r.log.size(), c.logLines) << c.name;
    }

    for (bool journal : { false, true }) {
        Reading g;
        g.options.journal = journal; // never applies to a group text
        // The second line has no line end and still wins, with the option on or off.
        g.group("Group!5\nGroup!7");
        EXPECT_EQ(g.handOff().group, 7);
        EXPECT_TRUE(g.log.empty());
    }
}

TEST(DocumentReader, LegacyDocumentsAreScaledAndConverted)
{
    auto fields = strokeFields();
    Reading r;
    // No StorageVersion line makes this version 1, so size and points grow by 1.28: 10 becomes
    // 12.8 and 1000 becomes 1280. Force, angle and manual stay as written.
    r.both("Group!0\nRed!100\n", header() + entry(join(fields)));
    EXPECT_EQ(r.settings.storageVersion, 1);
    EXPECT_FLOAT_EQ(r.settings.compatibilityFactor, 1.28f);
    ASSERT_EQ(r.strokes.strokes.size(), 1u);
    const auto& s = r.strokes.strokes[0];
    EXPECT_FLOAT_EQ(s[StrokeField::Size], 12.8f);
    // The product is formed in float, where it rounds to exactly 1280, and only then widened.
    // Multiplying the widened factor in double would give about 1279.99997 and fail this exact
    // comparison.
    EXPECT_EQ(s.samples[0].x, static_cast<double>(1000 * 1.28f));
    EXPECT_EQ(s.samples[0].y, static_cast<double>(2000 * 1.28f));
    EXPECT_EQ(s.samples[0].force, 50);
    EXPECT_EQ(s.samples[0].angle, 120);
    EXPECT_EQ(s.samples[0].manual, 7);
    const std::vector<std::string> order = { "likeADaisy", "setTexture 0", "clearBack", "setGroup", "restoreBackColor",
                                             "setDesignMode", "adaptToData", "updateGravityAnimation",
                                             "turnOffLocalSym" };
    EXPECT_EQ(r.port.calls, order);
}

TEST(DocumentReader, StorageVersionRule)
{
    auto fields = strokeFields();
    const std::string strokes = header() + entry(join(fields));
    struct Case {
        std::optional<std::string_view> group;
        int version;
        float factor;
    };
    // A missing version line means a legacy document only if the text holds settings. With no
    // text, an empty one or the bare header the current version is assumed, so strokes are not
    // blown up by 1.28.
    const Case cases[] = {
        { std::nullopt, 4, 1.0f },              // missing file
        { std::string_view {}, 4, 1.0f },       // unreadable or empty
        { "WendeloData:\n", 4, 1.0f },          // only the header of a fresh file
        { "StorageVersion!4\nGro", 4, 1.0f },   // torn
        { "Group!3\nVar!0\n", 1, 1.28f },       // a legacy document
        { "StorageVersion!1\n", 1, 1.28f },
        { "StorageVersion!3\nGroup!3\n", 3, 1.0f },
    };
    for (const auto& c : cases) {
        Reading r;
        r.both(c.group, strokes);
        EXPECT_EQ(r.settings.storageVersion, c.version) << c.group.value_or("(none)");
        EXPECT_EQ(r.settings.compatibilityFactor, c.factor) << c.group.value_or("(none)");
        // at() throws on an empty list, so a dropped stroke fails here rather than reading past
        // the end. Size 10 becomes 12.8 for version 1 and stays 10 otherwise.
        EXPECT_FLOAT_EQ(r.strokes.strokes.at(0)[StrokeField::Size], 10 * c.factor);
    }
}

TEST(DocumentReader, LoaderDefaultsFillMissingLines)
{
    Reading r;
    // Values other than the defaults go in first, so the checks show that the loader sets them
    // rather than leaving the old ones.
    r.settings.bred = 0.5f;
    r.settings.emboss = true;
    r.settings.embossX = 3;
    r.both("StorageVersion!4\n", header());
    EXPECT_EQ(r.settings.bred, 0);
    EXPECT_FALSE(r.settings.emboss);
    EXPECT_EQ(r.settings.embossSensivity, 0.5);
    EXPECT_EQ(r.settings.embossDepth, 0);
    EXPECT_EQ(r.settings.embossPhong, 0.2);
    EXPECT_EQ(r.settings.embossSource, 1.0);
    EXPECT_DOUBLE_EQ(r.settings.embossX, -1 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(r.settings.embossY, 1 / std::sqrt(2.0));
}

TEST(DocumentReader, Version1StrokesMoveUnderP31mAndBecomeVersion2)
{
    auto fields = strokeFields();
    fields[15] = "1";
    for (int group : { 14, 3 }) {
        Reading r;
        r.settings.storageVersion = 4;
        r.port.group = group;
        r.stroke(header() + entry(join(fields)));
        ASSERT_EQ(r.strokes.strokes.size(), 1u);
        const auto& s = r.strokes.strokes[0];
        EXPECT_EQ(s.formatVersion(), 2);
        EXPECT_EQ(s.samples[0].x, 1000);
        // Under group 14 y falls by 12800 * sqrt(4/3), about 14780.17, so 2000 becomes about
        // -12780.17; x stays. Both groups end at version 2, so the shift is not applied a second
        // time.
        EXPECT_DOUBLE_EQ(s.samples[0].y, group == 14 ? 2000 - 12800 * std::sqrt(4.0 / 3.0) : 2000);
    }
}

TEST(DocumentReader, LegacyStrokesKeepPlainNumbersAndPoints)
{
    Reading r;
    r.settings.storageVersion = 4;
    r.stroke(header() + entry("0.5&0.5&0.5&0.3&0&1&0&1&1&1&1&0&0&0.95&0&0&0&7&9&NSPoint: {1, 2}&NSPoint: {3, 4}&NSPoint: {5, 6}"));
    ASSERT_EQ(r.strokes.strokes.size(), 1u);
    const auto& s = r.strokes.strokes[0];
    // Without "$" each record keeps its one number as a single entry, and the points follow each
    // other with no values between them.
    EXPECT_EQ(s.penRecord, std::vector<float> { 7 });
    EXPECT_EQ(s.symmetryRecord, std::vector<float> { 9 });
    EXPECT_EQ(s.legacyPoints.size(), 3u);
    EXPECT_EQ(s.legacyPoints[2], (Point { 5, 6 }));
}

TEST(DocumentReader, OlderStoragePensAndMissingSymmetryRecords)
{
    auto fields = strokeFields();
    fields[18] = "4"; // no "$": the engine's current settings
    for (int version : { 3, 4 }) {
        Reading r;
        // With touch3D on, strokes from storage version 3 get the pen flag set to 1, though the
        // field says 0; version 4 keeps the field.
        r.options.touch3D = true;
        r.settings.storageVersion = version;
        // Put in place of the record that a plain "4" cannot give; it has 14 entries, so it needs
        // no padding.
        r.port.symmetry = { 9, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        r.stroke(header() + entry(join(fields)));
        ASSERT_EQ(r.strokes.strokes.size(), 1u);
        EXPECT_EQ(r.strokes.strokes[0][StrokeField::PenFlag], version == 3 ? 1 : 0);
        EXPECT_EQ(r.strokes.strokes[0].symmetryRecord, r.port.symmetry);
    }
}

TEST(DocumentReader, GroupValuesAreValidatedWithALogLine)
{
    struct Case {
        const char* text;
        std::function<void(const Reading&)> check;
    };
    // Numbers out of range are replaced or moved to the nearest limit, and the line still counts:
    // EmbossX!3 gives 1. A number too large for a float, such as -1e40, drops the line, so EmbossX
    // keeps its default of about -0.707.
    const Case cases[] = {
        { "Group!17\n", [](const Reading& r) { EXPECT_EQ(r.handOff().group, 11); } },
        { "Group!-1\n", [](const Reading& r) { EXPECT_EQ(r.handOff().group, 11); } },
        { "Var!9\n", [](const Reading& r) { EXPECT_EQ(r.handOff().colorVar, 3); } },
        { "RosetteN!0\n", [](const Reading& r) { EXPECT_EQ(r.handOff().rosetteN, 1); } },
        { "RosetteN!100000\n", [](const Reading& r) { EXPECT_EQ(r.handOff().rosetteN, 64); } },
        { "Sphere!150\n", [](const Reading& r) { EXPECT_EQ(r.handOff().sphere, -1); } },
        { "RodureN!9999\n", [](const Reading& r) { EXPECT_TRUE(r.port.called("setEggRodureN 14")); } },
        { "RodureN!15\n", [](const Reading& r) { EXPECT_TRUE(r.port.called("setEggRodureN 14")); } },
        { "DesignGrid!6\n", [](const Reading& r) { EXPECT_EQ(r.settings.designGrid, 5); } },
        { "Pattern!-4\n", [](const Reading& r) { EXPECT_EQ(r.handOff().texture, 0); } },
        { "Pattern!9\n", [](const Reading& r) { EXPECT_TRUE(r.port.called("setTexture 8")); } },
        { "Red!2000\n", [](const Reading& r) { EXPECT_EQ(r.settings.bred, 1.0f); } },
        { "Blue!-5\n", [](const Reading& r) { EXPECT_EQ(r.settings.bblue, 0.0f); } },
        { "Shear!7\n", [](const Reading& r) { EXPECT_EQ(r.settings.shear, 1.0); } },
        { "Squeeze!-1e30\n", [](const Reading& r) { EXPECT_EQ(r.settings.squeeze, -1.0); } },
        { "Shear!1e99\n", [](const Reading& r) { EXPECT_FALSE(r.port.called("toolUpdate")); } },
        { "EmbossX!-1e40\n", [](const Reading& r) { EXPECT_DOUBLE_EQ(r.settings.embossX, -1 / std::sqrt(2.0)); } },
        // The relief values, clamped to what the effects page can set.
        { "EmbossDepth!1e30\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossDepth, 1); } },
        { "EmbossPhong!-3\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossPhong, 0); } },
        { "EmbossSensitivity!7.5\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossSensivity, 1); } },
        { "EmbossSource!-0.5\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossSource, 0); } },
        { "EmbossX!3\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossX, 1); } },
        { "EmbossY!-1e30\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossY, -1); } },
        // "nan" and "inf" are numbers no value can be made of, as 1e39 is: the line is skipped.
        { "Shear!nan\n", [](const Reading& r) { EXPECT_FALSE(r.port.called("toolUpdate")); } },
        { "Squeeze!-inf\n", [](const Reading& r) { EXPECT_FALSE(r.port.called("toolUpdate")); } },
        { "Shear!1e39\n", [](const Reading& r) { EXPECT_FALSE(r.port.called("toolUpdate")); } },
        { "EmbossDepth!NaN\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossDepth, 0); } },
        { "EmbossPhong!Infinity\n", [](const Reading& r) { EXPECT_EQ(r.settings.embossPhong, 0.2); } },
    };
    for (const auto& c : cases) {
        Reading r;
        r.group(c.text);
        c.check(r);
        EXPECT_EQ(r.log.size(), 1u) << c.text;
    }
    // 13 and 14 are egg densities of their own, taken without a line.
    Reading dense;
    dense.group("RodureN!13\n");
    EXPECT_TRUE(dense.port.called("setEggRodureN 13"));
    dense.group("RodureN!14\n");
    EXPECT_TRUE(dense.port.called("setEggRodureN 14"));
    EXPECT_TRUE(dense.log.empty());
    // Words that are not numbers read as 0, without a line.
    Reading words;
    words.group("Shear!nah\nSqueeze!x\nEmbossDepth!deep\n");
    EXPECT_EQ(words.settings.shear, 0);
    EXPECT_EQ(words.settings.squeeze, 0);
    EXPECT_EQ(words.settings.embossDepth, 0);
    EXPECT_TRUE(words.log.empty());
}

TEST(DocumentReader, StrokeValuesAreValidated)
{
    struct Case {
        std::size_t field;
        const char* text;
        std::function<void(const StrokeRecord&)> check;
    };
    using F = StrokeField;
    // Brush 12 falls back to 0 rather than to 11, while 2.5 is cut to 2. Opacity and layer stop at
    // their limits. The shift index wraps in steps of 12 instead: -1 becomes 11, which keeps its
    // class, as 11 mod 3 is 2.
    const Case cases[] = {
        { 0, "1.5", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Red], 1); } },
        { 3, "-2", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Size], 0); } },
        { 5, "9", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Opacity], 1); } },
        { 6, "0.5", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Glow], 1); } },
        { 10, "12", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Brush], 0); } },
        { 10, "2.5", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Brush], 2); } },
        { 11, "4", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Layer], 3); } },
        { 11, "-1", [](const StrokeRecord& s) { EXPECT_EQ(s[F::Layer], 0); } },
        { 14, "-1", [](const StrokeRecord& s) { EXPECT_EQ(s[F::ShiftIndex], 11); EXPECT_EQ(s.shiftIndexFor(3), 2); } },
        { 14, "1e9", [](const StrokeRecord& s) { EXPECT_GE(s[F::ShiftIndex], 0); EXPECT_LT(s[F::ShiftIndex], 12); } },
        { 18, "99$0$6$0$0$0$0$0$0$0$0$0$0$0",
          [](const StrokeRecord& s) { EXPECT_EQ(s.symmetryRecord[0], 11); } },
        { 18, "3$7$0$2", [](const StrokeRecord& s) {
              // Three entries are out of range here and ten are missing, yet the record gives a
              // single log line.
              ASSERT_EQ(s.symmetryRecord.size(), 14u);
              EXPECT_EQ(s.symmetryRecord[1], 3);
              EXPECT_EQ(s.symmetryRecord[2], 1);
              EXPECT_EQ(s.symmetryRecord[3], 1);
              // Padded as replay reads a short record: secondary order 1, radius 50.
              EXPECT_EQ(s.symmetryRecord[12], 1);
              EXPECT_EQ(s.symmetryRecord[13], 50);
          } },
        // Entries past the known ones, and the pen's numbers, are bounded too.
        { 18, "11$0$6$0$0$0$0$0$0$0$0$0$0$0$3e21", [](const StrokeRecord& s) { EXPECT_EQ(s.symmetryRecord[14], 1e6f); } },
        { 17, "0$0$0.5$-4e30", [](const StrokeRecord& s) { EXPECT_EQ(s.penRecord[3], -1e6f); } },
        // A group no integer can hold is checked before it is converted.
        { 18, "1e20$0$6$0$0$0$0$0$0$0$0$0$0$0", [](const StrokeRecord& s) { EXPECT_EQ(s.symmetryRecord[0], 11); } },
        { 18, "-3e9$0$6$0$0$0$0$0$0$0$0$0$0$0", [](const StrokeRecord& s) { EXPECT_EQ(s.symmetryRecord[0], 11); } },
        { 19, "NSPoint: {1e30, -5}", [](const StrokeRecord& s) { EXPECT_EQ(s.samples[0].x, 1e8); } },
        { 20, "-1e20", [](const StrokeRecord& s) { EXPECT_EQ(s.samples[0].force, -1e6f); } },
    };
    for (const auto& c : cases) {
        auto fields = strokeFields();
        fields[c.field] = c.text;
        Reading r;
        r.settings.storageVersion = 4;
        r.stroke(header() + entry(join(fields)));
        ASSERT_EQ(r.strokes.strokes.size(), 1u) << c.field << " " << c.text;
        c.check(r.strokes.strokes[0]);
        EXPECT_EQ(r.log.size(), 1u) << c.field << " " << c.text;
    }

    // Values no clamp can save: the record is skipped, with one line; "nan"
    // and "inf" alike with 1e39.
    for (auto [field, text] : { std::pair<std::size_t, const char*> { 0, "1e39" }, { 0, "nan" }, { 4, "-inf" },
                                { 15, "-1e99" }, { 15, "NAN" }, { 19, "NSPoint: 17" },
                                { 19, "NSPoint: {1e39, 0}" }, { 19, "NSPoint: {inf, 0}" }, { 19, "NSPoint: {0, nan}" },
                                { 22, "1e40" }, { 21, "infinity" } }) {
        auto fields = strokeFields();
        fields[field] = text;
        Reading r;
        r.stroke(header() + entry(join(fields)));
        // The whole record goes, not just the field, as there is no number to clamp or no point to
        // place.
        EXPECT_TRUE(r.strokes.strokes.empty()) << text;
        EXPECT_EQ(r.log.size(), 1u) << text;
    }
}

// Records of older versions are shorter than 14 entries: the missing ones
// are what replay takes for them, the secondary rosette of order 1 and
// radius 50 among them, not zeros.
TEST(DocumentReader, ShortSymmetryRecordsGetReplaysDefaults)
{
    struct Case {
        const char* record;
        float subOrder;
    };
    // 4, 12 and 13 entries. The third gives entry 12 itself, so its 4 is kept and only entry 13 is
    // filled in with 50.
    const Case cases[] = {
        { "3$0$6$0", 1 },
        { "3$0$6$0$0$0$1$5$0$100$200$0", 1 },
        { "3$0$6$0$0$0$1$5$0$100$200$0$4", 4 },
    };
    for (const auto& c : cases) {
        auto fields = strokeFields();
        fields[18] = c.record;
        Reading r;
        r.settings.storageVersion = 4;
        r.stroke(header() + entry(join(fields)));
        ASSERT_EQ(r.strokes.strokes.size(), 1u) << c.record;
        const auto& sym = r.strokes.strokes[0].symmetryRecord;
        ASSERT_EQ(sym.size(), 14u) << c.record;
        EXPECT_EQ(sym[12], c.subOrder) << c.record;
        EXPECT_EQ(sym[13], 50) << c.record;
        // Filling up a short record is not a correction and leaves no log line, unlike an entry
        // out of range.
        EXPECT_TRUE(r.log.empty()) << c.record;
    }
}

TEST(DocumentReader, SampleCountIsBoundedAndLogsStayFew)
{
    auto fields = strokeFields();
    std::string line = join(fields);
    std::string samples;
    // line already holds one sample, so the text goes six past the limit; the surplus is dropped
    // and the stroke kept.
    for (std::size_t i = 0; i < DocumentReader::kMaxSamples + 5; ++i)
        samples += "&NSPoint: {1, 2}&0&0&0";
    Reading r;
    r.settings.storageVersion = 4;
    r.stroke(header() + entry(line + samples));
    ASSERT_EQ(r.strokes.strokes.size(), 1u);
    EXPECT_EQ(r.strokes.strokes[0].samples.size(), DocumentReader::kMaxSamples);

    // Each of these lines is too short to be a stroke and would be logged on its own.
    std::string many = header();
    for (int i = 0; i < 500; ++i)
        many += "strokeData!1&2\n";
    Reading flood;
    flood.stroke(many);
    // The log stops one line past the limit, however many of the 500 records are refused.
    EXPECT_EQ(flood.log.size(), DocumentReader::kMaxLogLines + 1);
}
