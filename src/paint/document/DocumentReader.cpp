/*
 * Rebuilds a drawing from its two texts: settings lines go into DocumentSettings and the engine's
 * port, stroke lines into the stroke list. A text is split into lines, a line at its single "!"
 * into key and value, and the key decides what changes. The settings must be read before the
 * strokes, because decoding a stroke uses the storage version, the compatibility factor and the
 * port's current group. A damaged line does not stop the reading: a value out of range is clamped
 * or its line skipped, and a record that cannot be decoded is left out. Such repairs are reported
 * through problem(), which limits the log.
 */
#include "paint/document/DocumentReader.h"

#include "paint/document/DocumentNumbers.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace rodozidi {

namespace N = DocumentNumbers;

namespace {

// Holds the same set as isGroupValue below, which tests the float in a stroke's symmetry record; a
// change to one needs the same change in the other.
bool isGroupNumber(long long g) { return (g >= 0 && g <= 16) || g == 20; }

// Checked as a float: a value beyond every integer is no group either.
bool isGroupValue(float g) { return g == std::trunc(g) && ((g >= 0 && g <= 16) || g == 20); }

// Codes 200 to 204 are accepted with the egg view only. Without it such a Sphere line is skipped
// and the view kind already in the hand-off stays.
bool isSphereCode(long long s, bool eggView)
{
    return s == -1 || (s >= 0 && s <= 4) || (s >= 101 && s <= 104) || (eggView && s >= 200 && s <= 204);
}

// Length of the line break starting at text[i], or 0. LF, VT, FF, CR and the
// Unicode next-line, line and paragraph separators, as the platform splits.
std::size_t lineBreakAt(std::string_view text, std::size_t i)
{
    // char may be signed, and bytes above 0x7F would then compare as negative numbers.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x0A && c <= 0x0D)
        return 1;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
        return 2;
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
        const auto c2 = static_cast<unsigned char>(text[i + 2]);
        if (c2 == 0xA8 || c2 == 0xA9)
            return 3;
    }
    return 0;
}

// Splits at a separator without allocating the pieces.
class FieldCursor {
public:
    FieldCursor(std::string_view text, char separator) : m_text(text), m_sep(separator) {}
    // Gives one field more than there are separators: an empty text yields one empty field, and
    // "a&&b" has an empty one in the middle. decodeStroke counts fields by the same rule. Once the
    // fields are used up, the argument is left as it was.
    bool next(std::string_view& field)
    {
        if (m_done)
            return false;
        const auto end = m_text.find(m_sep, m_pos);
        if (end == std::string_view::npos) {
            field = m_text.substr(m_pos);
            m_done = true;
        } else {
            field = m_text.substr(m_pos, end - m_pos);
            m_pos = end + 1;
        }
        return true;
    }
    // What next() has not handed out yet.
    std::string_view rest() const { return m_done ? std::string_view {} : m_text.substr(m_pos); }

private:
    // A view, not a copy: the text has to outlive the cursor and the fields it hands out.
    std::string_view m_text;
    char m_sep;
    std::size_t m_pos { 0 };
    bool m_done { false };
};

template <typename T>
T clampTo(T v, T lo, T hi) { return std::min(std::max(v, lo), hi); }

// Point text "NSPoint: {x, y}": split at "{", "}" and ","; items 1 and 2.
bool pointItems(std::string_view field, std::string_view& x, std::string_view& y)
{
    std::array<std::string_view, 3> items;
    std::size_t count = 0, start = 0;
    // "NSPoint: {1.5, -2}" gives "NSPoint: ", "1.5" and " -2". The loop runs one step past the
    // last character, so a missing closing brace still ends the third item; a text cut off before
    // the comma has too few items and is refused.
    for (std::size_t i = 0; i <= field.size() && count < 3; ++i) {
        if (i == field.size() || field[i] == '{' || field[i] == '}' || field[i] == ',') {
            items[count++] = field.substr(start, i - start);
            start = i + 1;
        }
    }
    if (count < 3)
        return false;
    x = items[1];
    y = items[2];
    return true;
}

// Clamps in place; true when the value changed.
bool clampField(float& v, float lo, float hi)
{
    // A NaN would come through this unbounded, so numbers read from a file are tested for being
    // finite before they get here.
    const float c = clampTo(v, lo, hi);
    if (c == v)
        return false;
    v = c;
    return true;
}

bool normaliseFlag(float& v)
{
    // Any other number counts as set, so 0.5 and -1 both become 1.
    if (v == 0 || v == 1)
        return false;
    v = 1;
    return true;
}

bool wholeInRange(float& v, float lo, float hi)
{
    // Cuts the fraction before clamping: with the range 0 to 3, 2.7 becomes 2 and 7 becomes 3.
    const float c = clampTo(std::trunc(v), lo, hi);
    if (c == v)
        return false;
    v = c;
    return true;
}

constexpr float kMaxStrokeSize = 100.0f;
constexpr float kMaxShiftFactor = 10.0f;
constexpr float kMaxRosetteOrder = 64.0f;
// The egg's densities that have meshes of their own.
constexpr int kEggDensityMin = 4;
constexpr int kEggDensityMax = 14;
constexpr double kMaxCoordinate = 1e8; // document positions times 100
constexpr float kMaxSampleValue = 1e6f;
constexpr float kMaxListValue = 1e6f;
constexpr float kMaxBrush = 11.0f;
constexpr float kMaxLayer = 3.0f;
// Unknown format versions are kept (replay draws nothing for them), within
// a range every integer type holds.
constexpr float kMaxFormatVersion = 1e6f;
// What replay takes for the secondary rosette of a short symmetry record.
constexpr float kDefaultSubRosetteOrder = 1.0f;
constexpr float kDefaultSubRosetteRadius = 50.0f;
// The least common multiple of the colour counts 1 to 4: reducing modulo 12
// keeps the colour class the stroke gets under every group.
constexpr long long kShiftIndexModulus = 12;

// A point inside the drawing's coordinate bounds; true when it moved.
bool clampCoordinates(double& x, double& y)
{
    bool clamped = false;
    for (double* c : { &x, &y }) {
        const double v = clampTo(*c, -kMaxCoordinate, kMaxCoordinate);
        clamped |= v != *c;
        *c = v;
    }
    return clamped;
}

} // namespace

DocumentReader::DocumentReader(DocumentSettings& settings, DocumentStrokes& strokes, DocumentReaderPort& port,
                               DocumentReaderOptions options)
    : m_settings(settings), m_strokes(strokes), m_port(port), m_options(options)
{
}

// Counts each call but logs only the first kMaxLogLines, so a badly damaged file cannot flood the
// log. A message longer than the buffer is cut short.
void DocumentReader::problem(const char* format, ...)
{
    ++m_problems;
    if (m_problems > kMaxLogLines)
        return;
    char buf[300];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    logWarning("document: %s", buf);
}

// Says how many problems went unlisted and starts the count again, so the next text gets its full
// share of log lines.
void DocumentReader::finishLog()
{
    if (m_problems > kMaxLogLines)
        logWarning("document: %zu more problems not listed", m_problems - kMaxLogLines);
    m_problems = 0;
}

// Returns the lines that end in a line break; what follows the last break goes to tail. "a!1" and
// a line feed followed by "b!2" gives the line "a!1" and the tail "b!2". The tail is empty when
// the text ends with a break. All of these are views into text.
std::vector<std::string_view> DocumentReader::completeLines(std::string_view text, std::string_view* tail)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t br = lineBreakAt(text, i);
        if (br == 0) {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        i += br;
        start = i;
    }
    if (tail)
        *tail = text.substr(start);
    return lines;
}

// The flag decides what is reset first and what is handed over at the end. The keys are not
// checked against it: both kinds of text go through the same applyLine.
bool DocumentReader::reconstructFromString(std::string_view text, bool stroke)
{
    m_problems = 0;
    m_sawSetting = false;
    if (stroke) {
        m_strokes.strokes.clear();
        m_strokes.prevstrokes.clear();
        m_strokes.redostrokes.clear();
    } else {
        m_port.clearBack();
        m_handOff = m_port.currentHandOff();
    }

    std::string_view tail;
    auto lines = completeLines(text, &tail);
    // A torn record can still look whole, since a number cut in the middle reads as a shorter
    // number. The missing line break is the sign that the append did not finish.
    if (!tail.empty()) {
        // Only the journal's append can tear; every other text ends where it ends.
        if (stroke && m_options.journal)
            problem("the journal's last line is a torn append and was left out");
        else
            lines.push_back(tail);
    }
    for (std::string_view line : lines) {
        // Exactly one "!" makes a line valid: "Group!5" gives the key "Group" and the value "5",
        // "Undo!" an empty value. Two entries run together on one line have two marks and are
        // passed over.
        const auto bang = line.find('!');
        if (bang == std::string_view::npos || line.find('!', bang + 1) != std::string_view::npos)
            continue;
        applyLine(line.substr(0, bang), line.substr(bang + 1));
    }

    // beginDocument has set storage version 1, which brings the legacy scale with it. That stands
    // for a text with settings but no StorageVersion line, but not for one without any setting.
    if (!stroke) {
        // Nothing readable in it: a missing, empty or damaged file, not a legacy document.
        if (!m_sawSetting)
            m_settings.storageVersion = kCurrentStorageVersion;
        // These two are collected in the settings while the lines are read and copied at the end,
        // so the port receives one complete hand-off.
        m_handOff.squareRosettes = m_settings.squareRosettes;
        m_handOff.texture = m_settings.backtexturenumb;
        m_port.setGroupHandOff(m_handOff);
    }
    finishLog();
    return true;
}

// The order matters: the stroke text is decoded with the storage version, compatibility factor and
// group that the group text has just set.
void DocumentReader::reconstructFromBothFiles(std::optional<std::string_view> groupText, std::string_view strokeText)
{
    beginDocument(groupText);
    reconstructFromString(strokeText, true);
    endDocument();
}

// The same steps without a stroke text; the stroke list is not cleared here.
void DocumentReader::reconstructSettings(std::optional<std::string_view> groupText)
{
    beginDocument(groupText);
    endDocument();
}

void DocumentReader::beginDocument(std::optional<std::string_view> groupText)
{
    // The loader's defaults; shear, squeeze and the square rosettes stay as they are.
    const DocumentSettings defaults;
    // Version 1 is what a document without a StorageVersion line counts as; a line in the group
    // text replaces it.
    m_settings.storageVersion = 1;
    m_settings.bred = m_settings.bgreen = m_settings.bblue = 0;
    m_settings.backtexturenumb = 0;
    m_settings.designGrid = 0;
    m_settings.emboss = false;
    m_settings.embossSensivity = defaults.embossSensivity;
    m_settings.embossDepth = defaults.embossDepth;
    m_settings.embossPhong = defaults.embossPhong;
    m_settings.embossSource = defaults.embossSource;
    m_settings.embossX = defaults.embossX;
    m_settings.embossY = defaults.embossY;
    m_settings.embossGravity = false;

    m_port.likeADaisy();
    m_port.setTexture(m_settings.backtexturenumb);
    // A missing group file is read as an empty text, so the reset and the hand-off to the port
    // still take place.
    reconstructFromString(groupText.value_or(std::string_view {}), false);
    m_port.restoreBackColor();
    // Worked out only now, when the version line has been read. decodeHeader multiplies the stroke
    // size by it and decodeSamples the points.
    m_settings.compatibilityFactor = m_settings.storageVersion == 1 ? kLegacyCompatibilityFactor : 1.0f;
}

// Both ways of loading end here, after the last line has been applied, so the port adapts to the
// finished settings and not to a half-read document.
void DocumentReader::endDocument()
{
    m_port.setDesignMode();
    m_port.adaptToData();
    m_port.updateGravityAnimation();
    m_port.turnOffLocalSym();
}

// Clamps where other keys refuse. A value that is not a number reads 0 and is then brought into
// the range, so an empty RosetteN becomes 1.
int DocumentReader::intInRange(const char* name, std::string_view value, int lo, int hi)
{
    const int v = N::intValue(value);
    const int c = clampTo(v, lo, hi);
    if (c != v)
        problem("%s %d out of range, %d used", name, v, c);
    return c;
}

// Colours are stored in thousandths: 250 gives 0.25, and 1200 is clamped to 1000 and gives 1.
float DocumentReader::colourValue(const char* name, std::string_view value)
{
    return static_cast<float>(intInRange(name, value, 0, 1000)) / 1000.0f;
}

// Stroke and undo lines come first; the rest is offered to the settings groups in turn until one
// knows the key.
void DocumentReader::applyLine(std::string_view key, std::string_view value)
{
    if (key == "strokeData") {
        if (auto r = decodeStroke(value))
            m_strokes.strokes.push_back(std::move(*r));
        return;
    }
    // Undo lines are played back in order: the records A and B, an undo and the record C leave A
    // and C. An undo with no stroke left does nothing.
    if (key == "Undo") {
        if (!m_strokes.strokes.empty())
            m_strokes.strokes.pop_back();
        return;
    }
    if (key == "Stroke")
        return;
    // True means that the key is known, even when its value was refused. A text with only
    // "Group!99" therefore still counts as having settings and keeps storage version 1.
    if (applySymmetryLine(key, value) || applyCanvasLine(key, value)) {
        m_sawSetting = true;
        return;
    }
    applyRelief(key, value);
}

// Group, variant, rosette and view kind are only gathered in m_handOff here; the port gets them
// together at the end of the text. The storage version goes to the settings and the egg values to
// the port at once.
bool DocumentReader::applySymmetryLine(std::string_view key, std::string_view value)
{
    if (key == "StorageVersion") {
        m_settings.storageVersion = N::intValue(value);
    } else if (key == "Group") {
        const int g = N::intValue(value);
        if (isGroupNumber(g))
            m_handOff.group = g;
        else
            problem("Group %d is not a symmetry group, line skipped", g);
    } else if (key == "Var") {
        m_handOff.colorVar = intInRange("Var", value, 0, 3);
    } else if (key == "RosetteN") {
        m_handOff.rosetteN = intInRange("RosetteN", value, 1, static_cast<int>(kMaxRosetteOrder));
    } else if (key == "RosetteMir") {
        // Only 1 switches it on; "1.000000" does too, because intValue stops at the point.
        m_handOff.rosetteMir = N::intValue(value) == 1;
    } else if (key == "Sphere") {
        const int s = N::intValue(value);
        if (isSphereCode(s, m_options.eggView))
            m_handOff.sphere = s;
        else
            problem("Sphere %d is not a view kind, line skipped", s);
    } else if (m_options.eggView && key == "RodureN") {
        m_port.setEggRodureN(intInRange("RodureN", value, kEggDensityMin, kEggDensityMax));
    } else if (m_options.eggView && key == "EggDD") {
        m_port.setEggDoubleDense(N::intValue(value) == 1);
    } else {
        return false;
    }
    return true;
}

// Unlike the symmetry lines these take effect as they are read, so when a key occurs twice the
// later line wins and the port is told both times.
bool DocumentReader::applyCanvasLine(std::string_view key, std::string_view value)
{
    if (key == "Red") {
        m_settings.bred = colourValue("Red", value);
    } else if (key == "Green") {
        m_settings.bgreen = colourValue("Green", value);
    } else if (key == "Blue") {
        m_settings.bblue = colourValue("Blue", value);
    } else if (key == "Pattern") {
        m_settings.backtexturenumb = intInRange("Pattern", value, 0, 8);
        m_port.setTexture(m_settings.backtexturenumb);
    } else if (key == "Shear" || key == "Squeeze") {
        applyShearOrSqueeze(key == "Shear", value);
    } else if (key == "Design") {
        const bool design = N::intValue(value) == 1;
        m_port.setDesignDefault(design);
        if (design)
            m_port.switchToDesignMode();
        else
            m_port.switchFromDesignMode();
    } else if (key == "SquareRosettes") {
        m_settings.squareRosettes = N::intValue(value) == 1;
    } else if (key == "DesignGrid") {
        m_settings.designGrid = intInRange("DesignGrid", value, 0, 5);
    } else if (key == "Emboss") {
        m_settings.emboss = N::intValue(value) == 1;
        m_port.adaptToData();
    } else if (key == "EmbossGravity") {
        m_settings.embossGravity = N::intValue(value) == 1;
        m_port.adaptToData();
    } else {
        return false;
    }
    return true;
}

void DocumentReader::applyShearOrSqueeze(bool shear, std::string_view value)
{
    const char* name = shear ? "Shear" : "Squeeze";
    const float v = N::floatValue(value);
    // A value that is not finite leaves the earlier shear or squeeze in place, while a finite one
    // out of range is pulled to the nearest end, as 1.5 to 1.
    if (!std::isfinite(v)) {
        problem("%s is not a finite number, line skipped", name);
        return;
    }
    float c = v;
    if (clampField(c, -1.0f, 1.0f))
        problem("%s %g out of range, %g used", name, static_cast<double>(v), static_cast<double>(c));
    if (shear) {
        m_settings.shear = c;
        m_port.setShear(c);
    } else {
        m_settings.squeeze = c;
        m_port.setSqueeze(c);
    }
    m_port.toolUpdate();
}

void DocumentReader::applyRelief(std::string_view key, std::string_view value)
{
    // The relief values, in the ranges the effects page sets: the four
    // sliders 0 to 1, the light direction -1 to 1 on each axis.
    struct Relief {
        const char* name;
        double DocumentSettings::*field;
        float lo;
    };
    static constexpr Relief reliefs[] = {
        { "EmbossPhong", &DocumentSettings::embossPhong, 0 },
        { "EmbossSensitivity", &DocumentSettings::embossSensivity, 0 },
        { "EmbossDepth", &DocumentSettings::embossDepth, 0 },
        { "EmbossSource", &DocumentSettings::embossSource, 0 },
        { "EmbossX", &DocumentSettings::embossX, -1 },
        { "EmbossY", &DocumentSettings::embossY, -1 },
    };
    const auto relief = std::find_if(std::begin(reliefs), std::end(reliefs),
                                     [&](const Relief& r) { return key == r.name; });
    if (relief == std::end(reliefs))
        return; // an unknown key
    // Set only for a key found in the table: unknown keys alone do not make a text count as a
    // readable group file.
    m_sawSetting = true;
    const float v = N::floatValue(value);
    if (!std::isfinite(v)) {
        problem("%s is not a finite number, line skipped", relief->name);
        return;
    }
    float c = v;
    if (clampField(c, relief->lo, 1.0f))
        problem("%s %g out of range, %g used", relief->name, static_cast<double>(v), static_cast<double>(c));
    m_settings.*(relief->field) = c;
    m_port.adaptToData();
}

// Decodes in a fixed order: format version, header, lists, samples, then the clamping of the whole
// record. The record joins the list only after this returns, so the stroke number in the messages
// is the index it is about to get.
std::optional<StrokeRecord> DocumentReader::decodeStroke(std::string_view value)
{
    const std::size_t fieldCount = static_cast<std::size_t>(std::count(value.begin(), value.end(), '&')) + 1;
    // At least one field has to follow the header. This also keeps the subtractions below from
    // wrapping around, as the counts are unsigned.
    if (fieldCount < StrokeRecord::kHeaderFields + 1) {
        problem("stroke with %zu fields skipped", fieldCount);
        return std::nullopt;
    }

    FieldCursor cursor(value, '&');
    StrokeHead head;
    for (auto& f : head)
        cursor.next(f);

    // Read ahead of the rest of the header, because it decides how the lists and samples are laid
    // out.
    const float f15 = N::floatValue(head[static_cast<std::size_t>(StrokeField::FormatVersion)]);
    if (!std::isfinite(f15)) {
        problem("stroke with an unreadable format version skipped");
        return std::nullopt;
    }
    const bool legacy = f15 == 0;
    const bool version1 = f15 == 1;
    // Kept even when its last sample is incomplete: dropping the whole record
    // would make a later "Undo!" take off the stroke before it.
    const std::size_t partial = legacy ? 0 : (fieldCount - StrokeRecord::kHeaderFields) % StrokeRecord::kSampleFields;
    if (partial != 0)
        problem("stroke %zu: an incomplete last sample of %zu fields was left out", m_strokes.strokes.size(), partial);

    StrokeRecord r;
    if (!decodeHeader(head, version1, r))
        return std::nullopt;
    // Held back until the values are clamped, so that a record with both kinds of trouble gives
    // one line in the log.
    const bool listTrouble = decodeLists(head, legacy, r);

    // A legacy record has one field for each point, a later one a group of kSampleFields for each
    // sample; the division drops an incomplete last group.
    std::size_t count = legacy ? fieldCount - StrokeRecord::kHeaderFields
                               : (fieldCount - StrokeRecord::kHeaderFields) / StrokeRecord::kSampleFields;
    // Bounds the memory reserved for a record; the samples past the limit are not read.
    if (count > kMaxSamples) {
        problem("stroke with %zu samples cut to %zu", count, kMaxSamples);
        count = kMaxSamples;
    }
    // Version 1 drawings in P31m were stored a cell higher.
    const bool p31mShift = version1 && m_port.currentGroup() == 14;
    if (!decodeSamples(cursor.rest(), count, p31mShift, r))
        return std::nullopt;

    // Values in range; one line per record for whatever had to change.
    if (clampRecord(r) || listTrouble)
        problem("stroke %zu: values out of range were clamped", m_strokes.strokes.size());
    return r;
}

// Fills the scalar fields and converts old records on the way: the size is scaled by the
// compatibility factor, and format version 1 is stored as 2. A record marked 2 no longer counts as
// version 1 in decodeStroke, so the P31m shift is not applied to it again.
bool DocumentReader::decodeHeader(const StrokeHead& head, bool version1, StrokeRecord& r)
{
    const float compat = m_settings.compatibilityFactor;
    for (std::size_t i = 0; i < StrokeRecord::kScalarFields; ++i) {
        // For a document older than the current storage version the stored flag is not read at all
        // when touch3D is on; the field is set to 1.
        if (i == static_cast<std::size_t>(StrokeField::PenFlag) && m_settings.storageVersion < kCurrentStorageVersion
            && m_options.touch3D) {
            r.header[i] = 1;
            continue;
        }
        float factor = 1.0f;
        if (i == static_cast<std::size_t>(StrokeField::Size))
            factor = compat;
        else if (i == static_cast<std::size_t>(StrokeField::FormatVersion) && version1)
            factor = 2.0f;
        const float v = N::floatValue(head[i]) * factor;
        // Tested after the multiplication, so a product too large for a float is caught as well.
        if (!std::isfinite(v)) {
            problem("stroke with a non-finite field %zu skipped", i);
            return false;
        }
        r.header[i] = v;
    }
    return true;
}

bool DocumentReader::decodeLists(const StrokeHead& head, bool legacy, StrokeRecord& r)
{
    bool trouble = false;
    // An empty field gives a list with a single 0, because the cursor hands out one empty item.
    auto readList = [&trouble](std::string_view field, std::size_t limit) {
        std::vector<float> list;
        FieldCursor items(field, '$');
        std::string_view item;
        while (items.next(item)) {
            if (list.size() == limit) {
                trouble = true;
                break;
            }
            float v = N::floatValue(item);
            // Replaced rather than left out, so the entries after it keep their places in the
            // list.
            if (!std::isfinite(v)) {
                v = 0;
                trouble = true;
            }
            list.push_back(v);
        }
        return list;
    };
    const std::string_view penField = head[static_cast<std::size_t>(StrokeField::PenRecord)];
    const std::string_view symField = head[static_cast<std::size_t>(StrokeField::SymmetryRecord)];
    // Legacy records keep just the first entry of each list. The field is cut at the first "$"
    // beforehand, so reaching the limit of 1 is not reported as trouble.
    if (legacy) {
        r.penRecord = readList(penField.substr(0, penField.find('$')), 1);
        r.symmetryRecord = readList(symField.substr(0, symField.find('$')), 1);
    } else {
        r.penRecord = readList(penField, kMaxPenRecordLength);
        // A field without "$" holds no list, so the stroke takes the port's additionalData()
        // instead.
        if (symField.find('$') != std::string_view::npos)
            r.symmetryRecord = readList(symField, kMaxPenRecordLength);
        else
            r.symmetryRecord = m_port.additionalData();
    }
    return trouble;
}

// Reads the fields after the header. A number that cannot be used rejects the whole record here,
// unlike a value out of range, which clampRecord mends later. decodeStroke worked count out from
// the number of fields, so the cursor does not run dry and its result is not tested.
bool DocumentReader::decodeSamples(std::string_view fields, std::size_t count, bool p31mShift, StrokeRecord& r)
{
    const float compat = m_settings.compatibilityFactor;
    auto readPoint = [&](std::string_view field, Point& p) {
        std::string_view xs, ys;
        if (!pointItems(field, xs, ys))
            return false;
        p.x = static_cast<double>(N::floatValue(xs) * compat);
        p.y = static_cast<double>(N::floatValue(ys) * compat);
        // Taken off after the scaling; the amount is about 14780.17.
        if (p31mShift)
            p.y = p.y - 12800.0 * std::sqrt(4.0 / 3.0);
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    FieldCursor cursor(fields, '&');
    std::string_view field;
    Point p;
    if (r.isLegacy()) {
        r.legacyPoints.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            cursor.next(field);
            if (!readPoint(field, p)) {
                problem("stroke with an unreadable point skipped");
                return false;
            }
            r.legacyPoints.push_back(p);
        }
        return true;
    }
    r.samples.reserve(count);
    // A sample is a point field followed by force, angle and manual, in that order.
    for (std::size_t k = 0; k < count; ++k) {
        cursor.next(field);
        if (!readPoint(field, p)) {
            problem("stroke with an unreadable point skipped");
            return false;
        }
        StrokeSample s;
        s.x = p.x;
        s.y = p.y;
        for (float* v : { &s.force, &s.angle, &s.manual }) {
            cursor.next(field);
            *v = N::floatValue(field);
            if (!std::isfinite(*v)) {
                problem("stroke with a non-finite sample value skipped");
                return false;
            }
        }
        r.samples.push_back(s);
    }
    return true;
}

// Expects finite numbers, as the decoding leaves them. Using |= and not || matters: each clamp has
// to run even when an earlier one has already changed something.
bool DocumentReader::clampRecord(StrokeRecord& r)
{
    bool clamped = false;
    // The pen's numbers include modes and counts that become integers.
    for (float& v : r.penRecord)
        clamped |= clampField(v, -kMaxListValue, kMaxListValue);
    clamped |= clampHeader(r);
    // Legacy records stop here: their single symmetry entry is neither checked nor padded.
    if (r.isLegacy()) {
        for (Point& p : r.legacyPoints)
            clamped |= clampCoordinates(p.x, p.y);
        return clamped;
    }
    clamped |= clampSymmetryRecord(r.symmetryRecord);
    for (StrokeSample& smp : r.samples) {
        clamped |= clampCoordinates(smp.x, smp.y);
        for (float* v : { &smp.force, &smp.angle, &smp.manual })
            clamped |= clampField(*v, -kMaxSampleValue, kMaxSampleValue);
    }
    return clamped;
}

// Brings each field into its range by its kind: fractions are clamped, flags become 0 or 1, and
// numbers used as an index lose their fraction.
bool DocumentReader::clampHeader(StrokeRecord& r)
{
    bool clamped = false;
    auto h = [&](StrokeField f) -> float& { return r[f]; };
    for (StrokeField f : { StrokeField::Red, StrokeField::Green, StrokeField::Blue, StrokeField::Blur,
                           StrokeField::Opacity })
        clamped |= clampField(h(f), 0.0f, 1.0f);
    clamped |= clampField(h(StrokeField::Size), 0.0f, kMaxStrokeSize);
    for (StrokeField f : { StrokeField::Shift1, StrokeField::Shift2, StrokeField::Shift3 })
        clamped |= clampField(h(f), -kMaxShiftFactor, kMaxShiftFactor);
    for (StrokeField f : { StrokeField::Glow, StrokeField::Eraser, StrokeField::PenFlag })
        clamped |= normaliseFlag(h(f));
    {
        float& brush = h(StrokeField::Brush);
        // A brush out of range becomes brush 0, not the nearest one: 2.5 gives 2, but 12 gives 0.
        const float b = std::trunc(brush);
        if (b != brush || b < 0 || b > kMaxBrush) {
            brush = (b >= 0 && b <= kMaxBrush) ? b : 0.0f;
            clamped = true;
        }
    }
    clamped |= wholeInRange(h(StrokeField::Layer), 0.0f, kMaxLayer);
    {
        float& shift = h(StrokeField::ShiftIndex);
        // The fmod brings a huge float into the range of the integer cast. 1.2e6 is a multiple of
        // 12, so the remainder modulo 12 is unchanged. The second step also makes negative values
        // positive: 17 gives 5, and -5 gives 7.
        const long long whole = static_cast<long long>(std::fmod(std::trunc(shift), 1.2e6f));
        const float reduced = static_cast<float>((whole % kShiftIndexModulus + kShiftIndexModulus) % kShiftIndexModulus);
        if (reduced != shift) {
            shift = reduced;
            clamped = true;
        }
    }
    clamped |= clampField(h(StrokeField::Angle), -1e4f, 1e4f);
    {
        // Any value outside the range stays an unknown version.
        float& version = h(StrokeField::FormatVersion);
        if (std::fabs(version) > kMaxFormatVersion) {
            version = -1;
            clamped = true;
        }
    }
    return clamped;
}

// Makes the record long enough for the fields accessed by index below, then clamps them. The steps
// must stay in this order, since a short record would be read past its end.
bool DocumentReader::clampSymmetryRecord(std::vector<float>& sym)
{
    bool clamped = false;
    // Without a valid group the other entries are not used either: the whole record is replaced by
    // the port's additionalData(), which then passes through the same padding and clamping.
    if (sym.empty() || !isGroupValue(sym[0])) {
        sym = m_port.additionalData();
        clamped = true;
    }
    if (sym.size() < StrokeRecord::kSymmetryRecordLength) {
        // Padded with what replay takes for the missing entries.
        const std::size_t had = sym.size();
        // Missing entries become 0, apart from the two set below. A LocalSymSubN that was present
        // is kept, while LocalSymSubR is set to 50 in every short record. Padding by itself does
        // not mark the record as clamped.
        sym.resize(StrokeRecord::kSymmetryRecordLength, 0.0f);
        if (had <= static_cast<std::size_t>(StrokeSymmetryField::LocalSymSubN))
            sym[static_cast<std::size_t>(StrokeSymmetryField::LocalSymSubN)] = kDefaultSubRosetteOrder;
        sym[static_cast<std::size_t>(StrokeSymmetryField::LocalSymSubR)] = kDefaultSubRosetteRadius;
    }
    auto s = [&](StrokeSymmetryField f) -> float& { return sym[static_cast<std::size_t>(f)]; };
    clamped |= wholeInRange(s(StrokeSymmetryField::ColorVar), 0, 3);
    // The main rosette order starts at 1, while the two local orders below may be 0.
    clamped |= wholeInRange(s(StrokeSymmetryField::RosetteN), 1, kMaxRosetteOrder);
    clamped |= wholeInRange(s(StrokeSymmetryField::LocalSymN), 0, kMaxRosetteOrder);
    clamped |= wholeInRange(s(StrokeSymmetryField::LocalSymSubN), 0, kMaxRosetteOrder);
    for (StrokeSymmetryField f : { StrokeSymmetryField::RosetteMir, StrokeSymmetryField::SquareRosettes,
                                   StrokeSymmetryField::ShapeFlag, StrokeSymmetryField::LocalSymMode,
                                   StrokeSymmetryField::LocalSymMir })
        clamped |= normaliseFlag(s(f));
    for (StrokeSymmetryField f : { StrokeSymmetryField::LocalSymPosX, StrokeSymmetryField::LocalSymPosY,
                                   StrokeSymmetryField::LocalSymAng, StrokeSymmetryField::LocalSymSubR })
        clamped |= clampField(s(f), -1e6f, 1e6f);
    // Entries past the known ones are kept, in the same bounds.
    for (std::size_t i = StrokeRecord::kSymmetryRecordLength; i < sym.size(); ++i)
        clamped |= clampField(sym[i], -kMaxListValue, kMaxListValue);
    return clamped;
}

} // namespace rodozidi
