// The texts speak with one voice: German addresses the reader as "du", group
// names are spelt as the program spells them, the settled terms do not slip
// back to their old words, and neither language leaks into the other's pages.
// Plain text scans of the source tree: pages, tips, help and strings tables.

#include "BundleScan.h"

#include "symmetry/DesignMode.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Text {
    std::string where;
    QString body; // paragraphs separated by '\n', tags gone, entities decoded
};

QString plainText(const std::string& html)
{
    QString t = QString::fromStdString(html);
    // A block starts a new paragraph, so its first word counts as a sentence start.
    static const QRegularExpression block("<\\s*/?\\s*(p|li|ul|ol|h[1-6]|br|div|tr|td|body|html|head|title)\\b[^>]*>",
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag("<[^>]*>");
    t.replace(block, "\n");
    t.replace(tag, " ");
    static const std::pair<const char*, const char*> entities[] = {
        { "&auml;", "ä" }, { "&ouml;", "ö" }, { "&uuml;", "ü" }, { "&Auml;", "Ä" }, { "&Ouml;", "Ö" },
        { "&Uuml;", "Ü" }, { "&szlig;", "ß" }, { "&nbsp;", " " }, { "&deg;", "°" },  { "&amp;", "&" },
    };
    for (const auto& [entity, text] : entities)
        t.replace(QString::fromUtf8(entity), QString::fromUtf8(text));
    static const QRegularExpression numeric("&#(x?)([0-9a-fA-F]+);");
    for (auto m = numeric.match(t); m.hasMatch(); m = numeric.match(t, m.capturedStart())) {
        const uint code = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
        t.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
    }
    return t;
}

bool isGermanPage(const std::string& name)
{
    return name.rfind("de.", 0) == 0 || name.ends_with("DE.html");
}

// Every text the reader sees in one language: the html pages of the text
// folders and the values of the strings table.
std::vector<Text> texts(const std::string& language)
{
    std::vector<Text> found;
    const std::filesystem::path root(RODOZIDI_TEST_SOURCE_DIR);
    for (const char* folder : { "book", "tips", "pages", "help" }) {
        const auto dir = root / "resources" / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".html" || isGermanPage(name) != (language == "de"))
                continue;
            found.push_back({ std::string(folder) + "/" + name, plainText(bundlescan::readText(entry.path())) });
        }
    }
    for (const auto& [key, value] : bundlescan::stringsTable(language))
        found.push_back({ "strings/" + language + ".strings: " + key, QString::fromStdString(value) });
    return found;
}

std::string around(const QString& body, qsizetype at, qsizetype length)
{
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return body.mid(from, at - from + length + 40).simplified().toStdString();
}

// Where each match of re lies in a text: "file: …context…".
std::vector<std::string> matchesIn(const std::vector<Text>& all, const QRegularExpression& re)
{
    std::vector<std::string> hits;
    for (const Text& text : all)
        for (auto it = re.globalMatch(text.body); it.hasNext();) {
            const auto m = it.next();
            hits.push_back(text.where + ": …" + around(text.body, m.capturedStart(), m.capturedLength()) + "…");
        }
    return hits;
}

std::string listed(const std::vector<std::string>& hits)
{
    std::string out;
    for (const auto& h : hits)
        out += "\n  " + h;
    return out;
}

TEST(BundleWording, TextsOfBothLanguagesAreFound)
{
    // The scans below prove nothing if they read nothing.
    for (const char* language : { "en", "de" }) {
        const auto all = texts(language);
        int pages = 0;
        for (const Text& t : all)
            pages += t.where.rfind("strings/", 0) != 0;
        EXPECT_GT(pages, 100) << language;
        EXPECT_GT(all.size(), 400u) << language;
    }
}

TEST(BundleWording, GermanAddressesTheReaderAsDu)
{
    // A capital "Sie" or "Ihr…" inside a sentence is always the formal
    // address; at a sentence start it may mean "they", unless its verb gives
    // it away.
    static const QRegularExpression word("\\b(Sie|Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres|Ihnen)\\b",
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression formalVerb(
        "^Sie (können|haben|finden|wählen|wechseln|zeichnen|sehen|möchten|müssen|sollten|wollen|tippen|erhalten)\\b",
        QRegularExpression::UseUnicodePropertiesOption);
    const QString sentenceEnds = QString::fromUtf8("\n.!?:„“\"(");
    std::vector<std::string> formal;
    for (const Text& text : texts("de")) {
        for (auto it = word.globalMatch(text.body); it.hasNext();) {
            const auto m = it.next();
            qsizetype before = m.capturedStart() - 1;
            while (before >= 0 && text.body[before] == ' ')
                --before;
            const bool sentenceStart = before < 0 || sentenceEnds.contains(text.body[before]);
            const bool formalAtStart =
                m.captured(1) == "Ihnen" || formalVerb.match(text.body.mid(m.capturedStart())).hasMatch();
            if (!sentenceStart || formalAtStart)
                formal.push_back(text.where + ": …" + around(text.body, m.capturedStart(), m.capturedLength()) + "…");
        }
    }
    EXPECT_TRUE(formal.empty()) << "formal address (\"Sie\") where the program says \"du\":" << listed(formal);
}

TEST(BundleWording, GroupNamesAreSpeltAsTheProgramSpellsThem)
{
    QStringList names;
    for (int g = 0; g < 17; ++g)
        names << QString::fromUtf8(rodozidi::planeGroupLabel(g));
    ASSERT_TRUE(names.contains("P4g") && names.contains("P31m"));
    // A group name standing as a word, not part of a file name or a longer word.
    const QRegularExpression anyCase("(?<![\\w./])(" + names.join('|') + ")(?![\\w/]|\\.\\w)",
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<std::string> wrong;
    for (const char* language : { "en", "de" })
        for (const Text& text : texts(language))
            for (auto it = anyCase.globalMatch(text.body); it.hasNext();) {
                const auto m = it.next();
                if (!names.contains(m.captured(1)))
                    wrong.push_back(text.where + ": " + m.captured(1).toStdString() + " in …" +
                                    around(text.body, m.capturedStart(), m.capturedLength()) + "…");
            }
    EXPECT_TRUE(wrong.empty()) << "group names spelt otherwise than the program's (" << names.join(", ").toStdString()
                               << "):" << listed(wrong);
}

TEST(BundleWording, SettledTermsDoNotSlipBack)
{
    struct Retired {
        const char* language;
        const char* pattern;
        const char* say;
    };
    static const Retired retired[] = {
        { "de", "\\bTranslation(en)?\\b", "Verschiebung" },
        { "de", "\\bGleiter\\b", "Gleitspiegel" },
        { "de", "\\bGleitachsen?\\b", "Gleitspiegelachse" },
        { "de", "\\b([Ss]ichern|[Gg]esichert\\w*|Sicherung\\w*|Sichere)\\b", "speichern" },
        { "de", "\\bDrehpunkte?n?\\b", "Drehzentrum" },
        { "de", "\\b(Translate|Mirrors|Rotate)\\b", "the German word" },
        // The pen slider that mixes in black is captioned "Darkness".
        { "de", "\\bHelligkeit\\b", "Dunkelheit" },
        { "en", "\\b[Bb]rightness\\b", "darkness" },
        { "en", "\\bglide ax(is|es)\\b", "glide line" },
    };
    for (const Retired& r : retired) {
        const QRegularExpression re(QString::fromUtf8(r.pattern), QRegularExpression::UseUnicodePropertiesOption);
        ASSERT_TRUE(re.isValid()) << r.pattern;
        // The background page's own slider is the background's brightness.
        std::vector<Text> checked;
        for (Text& text : texts(r.language))
            if (text.where != "strings/" + std::string(r.language) + ".strings: brightness")
                checked.push_back(std::move(text));
        const auto hits = matchesIn(checked, re);
        EXPECT_TRUE(hits.empty()) << r.language << ": " << r.pattern << " where the texts say \"" << r.say << "\":"
                                  << listed(hits);
    }
}

TEST(BundleWording, NeitherLanguageLeaksIntoTheOther)
{
    // Words that belong to one language only, as a sign of a sentence left
    // untranslated.
    struct Leak {
        const char* language;
        const char* pattern;
    };
    static const Leak leaks[] = {
        { "de", "\\b(the|and|you|your|with|this|which|from|tap)\\b" },
        { "en", "\\b(und|der|nicht|ist|mit|eine|einen|auf|für|oder|Muster|Zeichnung)\\b" },
    };
    for (const Leak& l : leaks) {
        const QRegularExpression re(QString::fromUtf8(l.pattern),
                                    QRegularExpression::UseUnicodePropertiesOption |
                                        QRegularExpression::CaseInsensitiveOption);
        const auto hits = matchesIn(texts(l.language), re);
        EXPECT_TRUE(hits.empty()) << "a word of the other language in the " << l.language << " texts:" << listed(hits);
    }
}

} // namespace
