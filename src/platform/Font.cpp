/*
 * Resolves a font name to a QFont in three steps: entryFor() finds the table row,
 * installedFamily() picks the first of its families that is present, and makeFont() applies size
 * and style. An unknown name falls back to the system row at the same size. familyFor() takes the
 * same route but without the warning, so it reports the family that named() would ask for. Text is
 * measured with the metrics of the resulting QFont.
 */
#include "platform/Font.h"

#include "platform/core/Log.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace rodozidi {

namespace {

// Unused family slots are null. The first slot must be filled, because it is also the answer when
// no listed family is installed.
struct FontEntry {
    const char* name;
    // Preferred installed families, first found wins.
    const char* families[3];
    bool bold;
    bool italic;
};

// The one table of font names. "" stands for the system font.
const FontEntry kFonts[] = {
    { "", { "DejaVu Sans", "Liberation Sans", nullptr }, false, false },
    { "bold", { "DejaVu Sans", "Liberation Sans", nullptr }, true, false },
    { "HelveticaNeue", { "Liberation Sans", "DejaVu Sans", nullptr }, false, false },
    { "HelveticaNeue-Bold", { "Liberation Sans", "DejaVu Sans", nullptr }, true, false },
    { "HelveticaNeue-Light", { "Liberation Sans", "DejaVu Sans", nullptr }, false, false },
    { "Helvetica", { "Liberation Sans", "DejaVu Sans", nullptr }, false, false },
    { "Helvetica-Bold", { "Liberation Sans", "DejaVu Sans", nullptr }, true, false },
    { "Arial", { "Liberation Sans", "DejaVu Sans", nullptr }, false, false },
    { "ArialMT", { "Liberation Sans", "DejaVu Sans", nullptr }, false, false },
    { "Arial-BoldMT", { "Liberation Sans", "DejaVu Sans", nullptr }, true, false },
    { "Futura", { "DejaVu Sans", "Liberation Sans", nullptr }, false, false },
    { "Futura-Medium", { "DejaVu Sans", "Liberation Sans", nullptr }, false, false },
    { "Courier", { "Liberation Mono", "DejaVu Sans Mono", nullptr }, false, false },
    { "Courier-Bold", { "Liberation Mono", "DejaVu Sans Mono", nullptr }, true, false },
    { "Papyrus", { "DejaVu Serif", "Liberation Serif", nullptr }, false, true },
};

// The match is exact and case-sensitive. Callers turn a null result into the system row.
const FontEntry* entryFor(const std::string& name)
{
    for (const auto& entry : kFonts)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

std::string installedFamily(const FontEntry& entry)
{
    // The list is fetched once, so fonts installed later go unnoticed while the program runs. Qt's
    // font database needs the application object, which must therefore exist before the first font
    // is made.
    static const QStringList families = QFontDatabase::families();
    for (const char* family : entry.families)
        if (family && families.contains(QString::fromLatin1(family)))
            return family;
    // Nothing of ours installed: let Qt pick its default sans.
    return entry.families[0];
}

// Qt takes whole pixel sizes above zero, so 17.5 is set as 18 and 0.3 as 1. The Font object keeps
// the unrounded size for pointSize().
QFont makeFont(const FontEntry& entry, double size)
{
    QFont font(QString::fromStdString(installedFamily(entry)));
    // Pixel sizes: one point of ours is one unit of the painter.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(entry.bold);
    font.setItalic(entry.italic);
    // Without hinting, glyphs aren't fitted to the pixel grid, which helps text keep its
    // proportions when the painter scales.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

Font Font::named(const std::string& name, double size)
{
    const FontEntry* entry = entryFor(name);
    if (!entry) {
        static std::mutex mutex;
        static std::set<std::string> reported;
        std::lock_guard lock(mutex);
        // insert() reports true just the first time a name is added, which limits the warning to
        // one per name. The mutex covers the set when threads ask for fonts together.
        if (reported.insert(name).second)
            logWarning("Font %s not known; using the system font\n", name.c_str());
        entry = &kFonts[0];
    }
    // The requested name is kept even after a fallback, so withSize() repeats the same lookup.
    return Font(name, size, makeFont(*entry, size));
}

// The system and bold rows are taken by position, so they must stay first and second in the table.
Font Font::systemFont(double size) { return Font("", size, makeFont(kFonts[0], size)); }
Font Font::boldSystemFont(double size) { return Font("bold", size, makeFont(kFonts[1], size)); }

std::string Font::familyFor(const std::string& name)
{
    const FontEntry* entry = entryFor(name);
    return installedFamily(entry ? *entry : kFonts[0]);
}

Size Font::sizeOfText(const std::string& text) const
{
    // The width is the pen advance, not the inked extent. The height belongs to the font, so empty
    // text measures zero wide but a full line high.
    const QFontMetricsF metrics(m_font);
    return { metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height() };
}

double Font::lineHeight() const { return QFontMetricsF(m_font).height(); }

} // namespace rodozidi
