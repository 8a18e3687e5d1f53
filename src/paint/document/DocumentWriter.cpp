/*
 * Turns a drawing's settings and strokes into the two line-based texts that the document reader
 * parses. Both are built from "key!value" lines; the settings text holds one value per line, while
 * a stroke packs its whole record into one line of "&"-separated fields. The stroke text starts
 * with a header line and appends one entry per record. The functions keep no state and hand back
 * new strings, so storing the result is up to the caller.
 */
#include "paint/document/DocumentWriter.h"

#include "paint/document/DocumentNumbers.h"

#include <cmath>

namespace rodozidi::DocumentWriter {

namespace N = DocumentNumbers;

namespace {

// The value goes out unescaped, so it must not contain a line break: the reader cuts the text at
// those.
void line(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += '!';
    out += value;
    out += '\n';
}

// Rounded, not truncated: 0.9999 stays 1000 and a load/save cycle cannot drift down.
long long colourComponent(float c)
{
    const float scaled = c * 1000.0f;
    // The check is on the scaled value, so a finite colour that overflows in the multiplication
    // also becomes 0. Nothing is clamped: 1.5 gives 1500.
    return std::isfinite(scaled) ? std::lround(scaled) : 0;
}

std::string flag(bool b) { return N::fixed6(b ? 1.0 : 0.0); }

// An empty list adds nothing, which leaves an empty field between its separators.
void appendList(std::string& out, const std::vector<float>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += '$';
        out += N::recordNumber(list[i]);
    }
}

} // namespace

std::string groupText(const GroupSettings& s)
{
    const DocumentSettings& d = s.document;
    std::string out;
    out.reserve(600);
    // Writes the constant, not d.storageVersion, so settings loaded as version 1 go out as version
    // 4.
    line(out, "StorageVersion", N::integer(kCurrentStorageVersion));
    line(out, "Group", N::integer(s.group));
    line(out, "Var", N::integer(s.colorVar));
    line(out, "RosetteN", N::integer(s.rosetteN));
    line(out, "RosetteMir", s.rosetteMir ? "1" : "0");
    line(out, "Var", N::integer(s.colorVar));
    line(out, "Sphere", N::integer(s.sphereCode));
    // Only egg codes pass: sphere type 3 seen as an egg is 203, while plane (-1), solid and
    // hyperbolic codes stay below 200.
    if (s.sphereCode >= 200) {
        line(out, "RodureN", N::integer(s.eggRodureN));
        line(out, "EggDD", s.eggDoubleDense ? "1" : "0");
    }
    line(out, "Red", N::integer(colourComponent(d.bred)));
    line(out, "Green", N::integer(colourComponent(d.bgreen)));
    line(out, "Blue", N::integer(colourComponent(d.bblue)));
    line(out, "Pattern", N::integer(d.backtexturenumb));
    line(out, "Shear", N::fixed6(d.shear));
    line(out, "Squeeze", N::fixed6(d.squeeze));
    line(out, "Design", flag(s.design));
    line(out, "SquareRosettes", flag(d.squareRosettes));
    line(out, "DesignGrid", N::integer(d.designGrid));
    line(out, "Emboss", flag(d.emboss));
    line(out, "EmbossPhong", N::fixed6(d.embossPhong));
    line(out, "EmbossSensitivity", N::fixed6(d.embossSensivity));
    line(out, "EmbossDepth", N::fixed6(d.embossDepth));
    line(out, "EmbossSource", N::fixed6(d.embossSource));
    line(out, "EmbossX", N::fixed6(d.embossX));
    line(out, "EmbossY", N::fixed6(d.embossY));
    line(out, "EmbossGravity", flag(d.embossGravity));
    return out;
}

std::string strokeFields(const StrokeRecord& r)
{
    std::string out;
    out.reserve(200 + r.samples.size() * 48 + r.legacyPoints.size() * 32);
    for (std::size_t i = 0; i < StrokeRecord::kScalarFields; ++i) {
        out += N::recordNumber(r.header[i]);
        out += '&';
    }
    const bool legacy = r.isLegacy();
    // Fields 17 and 18: lists joined by "$", single numbers in the legacy layout.
    if (legacy) {
        // Only the first number of each list survives in this layout, and an empty list becomes 0.
        out += N::recordNumber(r.penRecord.empty() ? 0.0f : r.penRecord.front());
        out += '&';
        out += N::recordNumber(r.symmetryRecord.empty() ? 0.0f : r.symmetryRecord.front());
        for (const Point& p : r.legacyPoints) {
            out += '&';
            out += N::pointText(p.x, p.y);
        }
        return out;
    }
    appendList(out, r.penRecord);
    out += '&';
    appendList(out, r.symmetryRecord);
    for (const StrokeSample& s : r.samples) {
        out += '&';
        out += N::pointText(s.x, s.y);
        out += '&';
        out += N::recordNumber(s.force);
        out += '&';
        out += N::recordNumber(s.angle);
        out += '&';
        out += N::recordNumber(s.manual);
    }
    return out;
}

// The closing line feed matters: in a journal, the reader skips a last line without one as a torn
// append.
std::string strokeEntry(const StrokeRecord& record, int n)
{
    std::string out = "Stroke!" + N::integer(n) + "\nstrokeData!";
    out += strokeFields(record);
    out += '\n';
    return out;
}

std::string strokeText(const std::vector<StrokeRecord>& strokes)
{
    std::string out = kHeaderLine;
    // All entries carry this same number, the last index: three strokes each get "Stroke!2". An
    // empty list gives -1, but then only the header line is written.
    const int n = static_cast<int>(strokes.size()) - 1;
    for (const StrokeRecord& r : strokes)
        out += strokeEntry(r, n);
    return out;
}

} // namespace rodozidi::DocumentWriter
