/*
 * Parses an XML property list into a tree of PlistValue in a single forward pass, with no separate
 * token list. The reader moves one position through the text: the prolog first, then the root tag,
 * then one value whose containers recurse, then the closing tag and what may trail it. The first
 * failure stops the parse and is reported with the line the reader had reached. The finished tree
 * owns its strings, and lookups on it are linear scans that return null or an empty list instead
 * of failing.
 */
#include "gpu/gles/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rodozidi {

// Scans from the back, so for keys a, b, a a lookup of a returns items[2]. keys and items run in
// parallel, one key per value. The pointer is into items, so it is valid only while this value
// lives and items is not changed.
const PlistValue* PlistValue::find(std::string_view key) const
{
    if (type != Type::Dict)
        return nullptr;
    // Later duplicates win, as when the entries are read into a map in order.
    for (size_t i = keys.size(); i-- > 0;)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

std::vector<std::string> PlistValue::stringArray(std::string_view key) const
{
    std::vector<std::string> out;
    const PlistValue* v = find(key);
    if (!v || !v->isArray())
        return out;
    for (const auto& item : v->items)
        if (item.isString())
            out.push_back(item.text);
    return out;
}

namespace {

// Bounds the recursion through readValue, readContainer and readItem, so that deeply nested input
// ends in an error instead of exhausting the stack. The outermost value has depth 1, so 128 levels
// are accepted and the 129th is refused.
constexpr int kMaxDepth = 128;

// A tag's name and form; after a successful readTag, closing and selfClosing are not both true.
struct Tag {
    std::string name;
    bool closing { false };
    bool selfClosing { false };
};

// Holds the read state for one run(). Methods returning bool leave m_error set when they return
// false. skipMisc and skipProlog return nothing and report through m_error alone, so their callers
// have to test it before reading on.
class Parser {
public:
    explicit Parser(std::string_view in) : m_in(in) {}

    PlistResult run()
    {
        PlistResult r;
        skipProlog();
        if (!m_error.empty()) {
            r.error = message();
            return r;
        }
        Tag root;
        // skipProlog has already consumed whitespace and comments, so the root is read with
        // readTag directly. A more exact error from readTag is kept; the general one is used only
        // when the tag was readable but wrong.
        if (!readTag(root) || root.closing || root.name != "plist") {
            if (m_error.empty())
                m_error = "expected <plist>";
            r.error = message();
            return r;
        }
        if (root.selfClosing) {
            m_error = "empty <plist>";
            r.error = message();
            return r;
        }
        Tag first;
        if (!nextTag(first) || first.closing) {
            if (m_error.empty())
                m_error = "<plist> holds no value";
            r.error = message();
            return r;
        }
        PlistValue v;
        if (!readValue(first, v, 1)) {
            r.error = message();
            return r;
        }
        Tag end;
        // A second value would arrive here as an opening tag, so a plist holds exactly one value.
        if (!nextTag(end) || !end.closing || end.name != "plist") {
            if (m_error.empty())
                m_error = "expected </plist>";
            r.error = message();
            return r;
        }
        skipMisc();
        if (m_error.empty() && m_pos < m_in.size())
            m_error = "text after </plist>";
        if (!m_error.empty()) {
            r.error = message();
            return r;
        }
        r.value = std::move(v);
        return r;
    }

private:
    // Counts the newlines before m_pos, so the result is the line where reading stopped, not
    // always where the fault began: unterminated markup moves m_pos to the end and reports the
    // last line. The scan from the start is paid only on failure.
    std::string message() const
    {
        int line = 1;
        for (size_t i = 0; i < m_pos && i < m_in.size(); ++i)
            if (m_in[i] == '\n')
                ++line;
        return "line " + std::to_string(line) + ": " + m_error;
    }

    bool startsWith(std::string_view s) const { return m_in.substr(m_pos, s.size()) == s; }

    void skipSpace()
    {
        while (m_pos < m_in.size() && std::strchr(" \t\r\n", m_in[m_pos]))
            ++m_pos;
    }

    // On success the position is just after the terminator. On failure it moves to the end of
    // input, so no later step finds more markup to read.
    bool skipPast(std::string_view end)
    {
        const size_t at = m_in.find(end, m_pos);
        if (at == std::string_view::npos) {
            m_error = "unterminated markup";
            m_pos = m_in.size();
            return false;
        }
        m_pos = at + end.size();
        return true;
    }

    // Comments, processing instructions and whitespace.
    void skipMisc()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return;
            } else if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return;
            } else {
                return;
            }
        }
    }

    void skipProlog()
    {
        if (startsWith("\xEF\xBB\xBF"))
            m_pos += 3;
        for (;;) {
            skipMisc();
            if (!m_error.empty())
                return;
            if (startsWith("<!DOCTYPE")) {
                // No internal subsets: a plist DOCTYPE is a single declaration.
                const size_t gt = m_in.find('>', m_pos);
                // A square bracket before the first closing angle bracket opens an internal
                // subset. Its declarations contain that angle bracket themselves, so skipping to
                // the first one would stop in the middle of the subset. A square bracket later in
                // the document, such as in CDATA, does not count.
                const size_t bracket = m_in.find('[', m_pos);
                if (bracket != std::string_view::npos && (gt == std::string_view::npos || bracket < gt)) {
                    m_error = "DOCTYPE with an internal subset is not accepted";
                    return;
                }
                if (!skipPast(">"))
                    return;
            } else {
                return;
            }
        }
    }

    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == ':' || c == '.';
    }

    // Reads one tag at the current position (which must be '<').
    bool readTag(Tag& tag)
    {
        if (m_pos >= m_in.size() || m_in[m_pos] != '<') {
            m_error = m_pos >= m_in.size() ? "unexpected end of input" : "expected a tag";
            return false;
        }
        ++m_pos;
        tag = Tag {};
        if (m_pos < m_in.size() && m_in[m_pos] == '/') {
            tag.closing = true;
            ++m_pos;
        }
        const size_t start = m_pos;
        while (m_pos < m_in.size() && isNameChar(m_in[m_pos]))
            ++m_pos;
        tag.name = std::string(m_in.substr(start, m_pos - start));
        if (tag.name.empty()) {
            m_error = "malformed tag";
            return false;
        }
        // Attributes are skipped; quoted values may hold '>'.
        while (m_pos < m_in.size() && m_in[m_pos] != '>') {
            const char c = m_in[m_pos];
            if (c == '"' || c == '\'') {
                const size_t close = m_in.find(c, m_pos + 1);
                if (close == std::string_view::npos) {
                    m_error = "unterminated attribute value";
                    m_pos = m_in.size();
                    return false;
                }
                m_pos = close + 1;
                continue;
            }
            if (c == '<') {
                m_error = "malformed tag <" + tag.name;
                return false;
            }
            // The slash counts only directly before the end of the tag; elsewhere it is passed
            // over like other attribute text.
            if (c == '/' && m_pos + 1 < m_in.size() && m_in[m_pos + 1] == '>')
                tag.selfClosing = true;
            ++m_pos;
        }
        if (m_pos >= m_in.size()) {
            m_error = "unterminated tag <" + tag.name;
            return false;
        }
        ++m_pos; // '>'
        if (tag.closing && tag.selfClosing) {
            m_error = "malformed closing tag";
            return false;
        }
        return true;
    }

    // Used between elements, where only whitespace, comments and instructions are allowed besides
    // tags. At the end of input the text test does not apply, and readTag reports the missing tag.
    bool nextTag(Tag& tag)
    {
        skipMisc();
        if (!m_error.empty())
            return false;
        if (m_pos < m_in.size() && m_in[m_pos] != '<') {
            m_error = "unexpected text";
            return false;
        }
        return readTag(tag);
    }

    // Takes a code point already checked by readEntity and writes its shortest UTF-8 form, with
    // six bits in each trailing byte: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
    static void appendUtf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The entity or character reference at m_pos, appended decoded.
    bool readEntity(std::string& out)
    {
        const size_t semi = m_in.find(';', m_pos);
        // Without leading zeros, the longest valid reference, such as the one for 0x10FFFF, has
        // its semicolon 9 places after the ampersand. The limit of 12 leaves room for that and
        // stops a bare ampersand from pairing with a semicolon far away.
        if (semi == std::string_view::npos || semi - m_pos > 12) {
            m_error = "malformed entity";
            return false;
        }
        const std::string_view ent = m_in.substr(m_pos + 1, semi - m_pos - 1);
        if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "amp")
            out += '&';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const std::string digits(ent.substr(hex ? 2 : 1));
            char* endp = nullptr;
            errno = 0;
            const unsigned long cp = std::strtoul(digits.c_str(), &endp, hex ? 16 : 10);
            // Refuses trailing junk, overflow, the null character, values past the Unicode range
            // and the surrogates D800 to DFFF, which UTF-8 cannot encode. For example x41 passes
            // as 65, while 4G leaves endp on the G.
            if (digits.empty() || *endp || errno || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                m_error = "malformed character reference";
                return false;
            }
            appendUtf8(out, cp);
        } else {
            m_error = "unknown entity &" + std::string(ent) + ";";
            return false;
        }
        m_pos = semi + 1;
        return true;
    }

    // Character data up to the closing tag of `name`, entities decoded.
    bool readText(const std::string& name, std::string& out)
    {
        out.clear();
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos];
            if (c == '<') {
                // CDATA is copied as it stands, so an ampersand in it is not decoded. The offsets
                // 9 and 3 are the lengths of the opening and closing markers.
                if (startsWith("<![CDATA[")) {
                    const size_t from = m_pos + 9;
                    const size_t end = m_in.find("]]>", from);
                    if (end == std::string_view::npos) {
                        m_error = "unterminated CDATA";
                        m_pos = m_in.size();
                        return false;
                    }
                    out.append(m_in.substr(from, end - from));
                    m_pos = end + 3;
                    continue;
                }
                if (startsWith("<!--")) {
                    if (!skipPast("-->"))
                        return false;
                    continue;
                }
                Tag end;
                if (!readTag(end))
                    return false;
                // Only the element's own closing tag may end the text; readTag has consumed it, so
                // the caller continues after it.
                if (!end.closing || end.name != name) {
                    m_error = "<" + name + "> holds markup";
                    return false;
                }
                return true;
            }
            if (c == '&') {
                if (!readEntity(out))
                    return false;
                continue;
            }
            out += c;
            ++m_pos;
        }
        m_error = "unterminated <" + name + ">";
        return false;
    }

    static std::string trimmed(const std::string& s)
    {
        const size_t a = s.find_first_not_of(" \t\r\n");
        if (a == std::string::npos)
            return {};
        const size_t b = s.find_last_not_of(" \t\r\n");
        return s.substr(a, b - a + 1);
    }

    // Dispatches on the element name. On success the branch has set v.type and consumed the whole
    // element, so the position is ready for the next one. v is expected fresh, since a branch
    // fills only its own fields.
    bool readValue(const Tag& tag, PlistValue& v, int depth)
    {
        if (depth > kMaxDepth) {
            m_error = "nesting too deep";
            return false;
        }
        const std::string& n = tag.name;
        if (n == "true" || n == "false")
            return readBoolean(tag, v);
        if (n == "string" || n == "data" || n == "date")
            return readTextValue(tag, v);
        if (n == "integer" || n == "real")
            return readNumber(tag, v);
        if (n == "array" || n == "dict")
            return readContainer(tag, v, depth);
        m_error = "unknown element <" + n + ">";
        return false;
    }

    // The text of an element that may be written <n/>.
    bool readOptionalText(const Tag& tag, std::string& t)
    {
        t.clear();
        return tag.selfClosing || readText(tag.name, t);
    }

    bool readBoolean(const Tag& tag, PlistValue& v)
    {
        v.type = PlistValue::Type::Boolean;
        v.boolean = tag.name == "true";
        std::string t;
        if (!readOptionalText(tag, t))
            return false;
        // Both the self-closing form and an empty pair of tags are accepted; the value comes from
        // the name, so text inside is an error.
        if (!trimmed(t).empty()) {
            m_error = "<" + tag.name + "> holds text";
            return false;
        }
        return true;
    }

    // <string> keeps its text as written; <data> and <date> trimmed.
    bool readTextValue(const Tag& tag, PlistValue& v)
    {
        std::string t;
        if (!readOptionalText(tag, t))
            return false;
        if (tag.name == "string") {
            v.type = PlistValue::Type::String;
            v.text = std::move(t);
        } else {
            v.type = tag.name == "data" ? PlistValue::Type::Data : PlistValue::Type::Date;
            v.text = trimmed(t);
        }
        return true;
    }

    bool readNumber(const Tag& tag, PlistValue& v)
    {
        std::string t;
        if (!readOptionalText(tag, t))
            return false;
        const std::string s = trimmed(t);
        char* endp = nullptr;
        errno = 0;
        if (tag.name == "integer") {
            v.type = PlistValue::Type::Integer;
            v.integer = std::strtoll(s.c_str(), &endp, 10);
        } else {
            v.type = PlistValue::Type::Real;
            v.real = std::strtod(s.c_str(), &endp);
        }
        // The number must fill the whole trimmed text: 12 px leaves endp at the space and fails.
        // Empty text needs its own test, since the conversion then ends at the terminator just as
        // after a full match. errno is cleared above because a successful conversion does not
        // reset it.
        if (s.empty() || *endp || errno == ERANGE) {
            m_error = "malformed <" + tag.name + "> \"" + s.substr(0, 40) + "\"";
            return false;
        }
        return true;
    }

    // Elements up to the closing tag: values of an <array>, key and value
    // pairs of a <dict>.
    bool readContainer(const Tag& tag, PlistValue& v, int depth)
    {
        const bool dict = tag.name == "dict";
        v.type = dict ? PlistValue::Type::Dict : PlistValue::Type::Array;
        if (tag.selfClosing)
            return true;
        for (;;) {
            Tag t;
            if (!nextTag(t))
                return false;
            if (t.closing) {
                if (t.name != tag.name) {
                    m_error = "</" + t.name + "> closes <" + tag.name + ">";
                    return false;
                }
                return true;
            }
            if (dict ? !readDictEntry(t, v, depth) : !readItem(t, v, depth))
                return false;
        }
    }

    // Shared by arrays and dicts. The value is parsed into a local and moved in only when
    // complete, so a failed item leaves the container unchanged.
    bool readItem(const Tag& tag, PlistValue& container, int depth)
    {
        PlistValue item;
        if (!readValue(tag, item, depth + 1))
            return false;
        container.items.push_back(std::move(item));
        return true;
    }

    bool readDictEntry(const Tag& keyTag, PlistValue& dict, int depth)
    {
        if (keyTag.name != "key") {
            m_error = "<dict> entry without <key>";
            return false;
        }
        std::string key;
        if (!readOptionalText(keyTag, key))
            return false;
        Tag valueTag;
        if (!nextTag(valueTag))
            return false;
        if (valueTag.closing) {
            m_error = "<key>" + key.substr(0, 40) + "</key> without a value";
            return false;
        }
        if (!readItem(valueTag, dict, depth))
            return false;
        // Pushed after readItem has added the value, so keys and items keep equal length, also
        // when the value fails. find depends on that.
        dict.keys.push_back(std::move(key));
        return true;
    }

    std::string_view m_in;
    size_t m_pos { 0 };
    std::string m_error;
};

} // namespace

// Uses a fresh Parser per call, so calls share no state. The result copies what it needs, and the
// text behind xml can be released afterwards.
PlistResult parsePropertyList(std::string_view xml)
{
    return Parser(xml).run();
}

} // namespace rodozidi
