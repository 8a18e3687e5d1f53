/*
 * Works out the cost of a row of orbifold symbols as a fraction N / D and finds the wallpaper
 * group it may stand for. orbTotal and orbSum both add their terms through addCost, so their
 * totals agree; orbSum also places the terms, signs and result as texts through StripWriter. The
 * factor m becomes 2 at the first mirror, so the order of the tags changes the cost. orbGroupKey
 * ignores that order, so a key found in the table does not by itself prove a cost of 2.
 */
#include "book/OrbCost.h"

#include <cstdio>

namespace rodozidi {

namespace {

constexpr double kColumn = 63;
constexpr double kWholeFont = 30;
constexpr double kFractionFont = 24;
const Color kTermColour { 0.6f, 0.6f, 1, 1 };
const Color kRightColour { 0.6f, 1, 0.6f, 1 };
const Color kWrongColour { 1, 0.6f, 0.6f, 1 };

std::string number(int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", n);
    return buffer;
}

class StripWriter {
public:
    explicit StripWriter(std::vector<OrbText>& texts) : m_texts(texts) {}
    // Each text copies the colour when it is added, so a change touches only the texts that
    // follow.
    Color color { kTermColour };

    void drawStr(const std::string& s, double x) { m_texts.push_back({ s, Rect(x, 13, kColumn, 40), kWholeFont, color }); }
    void drawNumb(int n, double x) { drawStr(number(n), x); }
    void drawFraction(int a, int b, double x)
    {
        // Terms are shown reduced: 3/6 becomes 1/2, and in 6/3 the divisor 3 equals b, so the
        // whole number 2 is written.
        const int g = ggt(a, b);
        if (b == g) {
            drawNumb(a / g, x);
            return;
        }
        const int n = a / g, d = b / g;
        m_texts.push_back({ number(n), Rect(x, 0, kColumn, 40), kFractionFont, color });
        m_texts.push_back({ number(d), Rect(x, 25, kColumn, 40), kFractionFont, color });
        const char* bar = (n > 999 || d > 999) ? "____" : (n > 99 || d > 99) ? "___" : "__";
        m_texts.push_back({ bar, Rect(x, 1, kColumn, 40), kFractionFont, color });
    }
    // Writes 11/8 as 1 and 3/8, since w = 1 and r = 11 - 8 = 3. The distance between the two parts
    // grows with the digits of r or b: 25, 30, 35, then 40 points.
    void drawMixedFraction(int a, int b, double x)
    {
        const int w = a / b, r = a - w * b;
        double fractionOffset = 15, wholeOffset = -10;
        if (r > 999 || b > 999) {
            fractionOffset = 20;
            wholeOffset = -20;
        } else if (r > 99 || b > 99) {
            fractionOffset = 25;
        } else if (r > 9 || b > 9) {
            fractionOffset = 20;
        }
        drawNumb(w, x + wholeOffset);
        drawFraction(r, b, x + fractionOffset);
    }
    void drawFraction2(int a, int b, double x)
    {
        const int g = ggt(a, b);
        const int n = a / g, d = b / g;
        if (d != 1 && n > d)
            drawMixedFraction(n, d, x);
        else
            drawFraction(a, b, x);
    }

private:
    std::vector<OrbText>& m_texts;
};

// Each key is what orbGroupKey gives for the symbol's tags: 632 has 1331 + 512 + 343 = 2186. The
// presenter's list follows this order, the first nine in its left column.
const std::array<OrbGroup, 17> kGroups { {
    { 27, "P1", "o", "01_P1.jpg" },
    { 1372, "P2", "2222", "02_P2.jpg" },
    { 250, "Pm", "\u2731\u2731", "03_PM.jpg" },
    { 128, "Pg", "\u00d7\u00d7", "04_PG.jpg" },
    { 189, "Cm", "\u2731\u00d7", "05_CM.jpg" },
    { 1497, "Pmm", "\u2731" "2222", "06_PMM.jpg" },
    { 811, "Pmg", "22\u2731", "07_PMG.jpg" },
    { 750, "Pgg", "22\u00d7", "08_PGG.jpg" },
    { 1154, "Cmm", "2\u2731" "22", "09_CMM.jpg" },
    { 1801, "P4", "442", "10_P4.jpg" },
    { 1926, "P4m", "\u2731" "442", "11_P4M.jpg" },
    { 1197, "P4g", "4\u2731" "2", "12_P4G.jpg" },
    { 1536, "P3", "333", "13_P3.jpg" },
    { 1661, "P3m1", "\u2731" "333", "14_P3M1.jpg" },
    { 1149, "P31m", "3\u2731" "3", "15_P31M.jpg" },
    { 2186, "P6", "632", "16_P6.jpg" },
    { 2311, "P6m", "\u2731" "632", "17_P6M.jpg" },
} };

// Adds the cost of one symbol to N / D; the first mirror halves the points after it.
void addCost(OrbSymbolTag tag, int32_t& N, int32_t& D, int& m)
{
    if (tag == kOrbHandle) {
        N += 2 * D;
    } else if (tag == kOrbCrossCap) {
        N += D;
    } else if (tag == kOrbMirror) {
        N += D;
        m = 2;
    } else if (tag >= 2 && tag <= 8) {
        // Adds (tag - 1) / (tag * m) over a common denominator. A mirror followed by 4, 4, 2 runs
        // 1/1, 11/8, 112/64, 512/256. N comes first because it needs the old D.
        N = tag * m * N + (tag - 1) * D;
        D = tag * m * D;
    }
}

} // namespace

OrbTotal orbTotal(const std::vector<OrbSymbolTag>& row)
{
    OrbTotal total;
    int m = 1;
    for (const OrbSymbolTag tag : row)
        addCost(tag, total.numerator, total.denominator, m);
    return total;
}

int ggt(int a, int b)
{
    // The larger number goes first, and zero is tested before any division. ggt(3, 8) goes through
    // (8, 3), (3, 2) and (2, 1) to 1.
    if (a < b)
        return ggt(b, a);
    if (b == 0)
        return a;
    if (a % b == 0)
        return b;
    return ggt(b, a % b);
}

std::optional<OrbSum> orbSum(const std::vector<OrbSymbolTag>& row)
{
    if (row.empty())
        return std::nullopt;
    OrbSum sum;
    int32_t& N = sum.numerator;
    int32_t& D = sum.denominator;
    StripWriter writer(sum.texts);
    int m = 1;
    double x = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        const OrbSymbolTag tag = row[i];
        if (tag == kOrbHandle)
            writer.drawNumb(2, x);
        else if (tag == kOrbCrossCap || tag == kOrbMirror)
            writer.drawNumb(1, x);
        else if (tag >= 2 && tag <= 8)
            writer.drawFraction(tag - 1, tag * m, x);
        addCost(tag, N, D, m);
        if (i + 1 < row.size()) {
            writer.drawStr("+", x + 30);
        } else {
            // Ten extra points before the equals sign: a row of one has its term at 0, the sign at
            // 40 and the result at 83.
            x += 10;
            writer.drawStr("=", x + 30);
        }
        x += kColumn;
    }
    // Multiplied out instead of divided, so the unreduced 512/256 counts as exactly 2.
    sum.isTwo = N == 2 * D;
    writer.color = sum.isTwo ? kRightColour : kWrongColour;
    writer.drawFraction2(N, D, x + 10);
    return sum;
}

OrbGroupKey orbGroupKey(const std::vector<OrbSymbolTag>& row)
{
    // Two 2s and a mirror give 343 + 343 + 125 = 811 in either order, though with the mirror first
    // they cost only 3/2.
    OrbGroupKey key = 0;
    for (const OrbSymbolTag tag : row)
        key += (tag + 5) * (tag + 5) * (tag + 5);
    return key;
}

const std::array<OrbGroup, 17>& orbGroupTable() { return kGroups; }

const OrbGroup* orbGroupForKey(OrbGroupKey key)
{
    for (const OrbGroup& g : kGroups) {
        if (g.key == key)
            return &g;
    }
    return nullptr;
}

std::vector<OrbSymbolTag> orbTagsOf(const std::string& symbol)
{
    std::vector<OrbSymbolTag> tags;
    for (size_t i = 0; i < symbol.size();) {
        // i counts bytes: in UTF-8 the star takes three and the cross two.
        if (symbol.compare(i, 3, "\u2731") == 0) {
            tags.push_back(kOrbMirror);
            i += 3;
        } else if (symbol.compare(i, 2, "\u00d7") == 0) {
            tags.push_back(kOrbCrossCap);
            i += 2;
        } else if (symbol[i] == 'o') {
            tags.push_back(kOrbHandle);
            ++i;
        } else {
            // Expects a digit here, so '4' becomes the tag 4.
            tags.push_back(symbol[i] - '0');
            ++i;
        }
    }
    return tags;
}

} // namespace rodozidi
