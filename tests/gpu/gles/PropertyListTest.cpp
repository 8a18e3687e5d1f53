/*
 * Feeds XML text to parsePropertyList and checks both outcomes of its PlistResult: a value tree on
 * success, or no value and an error that starts with the line number. One sample document,
 * kDescription, supplies the successful read and, cut short, one of the malformed inputs. The
 * remaining tests use small inline documents for duplicate keys, syntax errors, nesting depth and
 * line counting. Values are looked up by key through find and stringArray, so the tests assert
 * that a value exists before they dereference it.
 */
#include "gpu/gles/PropertyList.h"

#include <gtest/gtest.h>

using namespace rodozidi;

namespace {

// The raw string starts directly with the XML declaration, which may not have even a line break
// before it. Variants are mixed on purpose: a padded integer, an exponent, and empty elements in
// both the short and the open-and-close form.
const char* kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a program -->
<dict>
  <key>Files</key>
  <array><string>Plain.vsh</string><string>Plain.fsh</string></array>
  <key>Attributes</key>
  <array>
    <string>a_position</string>
    <string>texCoords</string>
  </array>
  <key>Uniforms</key><array/>
  <key>Count</key><integer> -42 </integer>
  <key>Scale</key><real>2.5e-1</real>
  <key>On</key><true/>
  <key>Off</key><false></false>
  <key>Text</key><string>a &lt;b&gt; &amp; &#x263A;&#65;<![CDATA[<raw>]]></string>
  <key>Empty</key><string/>
  <key>Nested</key><dict><key>x</key><array><dict/></array></dict>
</dict>
</plist>
)";

} // namespace

TEST(PropertyList, ReadsEveryKindOfValue)
{
    const PlistResult r = parsePropertyList(kDescription);
    ASSERT_TRUE(r.value) << r.error;
    const PlistValue& d = *r.value;
    ASSERT_TRUE(d.isDict());
    EXPECT_EQ(d.stringArray("Files"), (std::vector<std::string> { "Plain.vsh", "Plain.fsh" }));
    EXPECT_EQ(d.stringArray("Attributes"), (std::vector<std::string> { "a_position", "texCoords" }));
    EXPECT_TRUE(d.stringArray("Uniforms").empty());
    // stringArray also returns an empty list for a value that is not an array, so find is needed
    // to show that the empty array was really stored.
    ASSERT_NE(d.find("Uniforms"), nullptr);
    EXPECT_EQ(d.find("Count")->integer, -42);
    EXPECT_DOUBLE_EQ(d.find("Scale")->real, 0.25);
    EXPECT_TRUE(d.find("On")->boolean);
    // The type is checked as well, since a false boolean alone could be a default left in a value
    // of another kind.
    EXPECT_EQ(d.find("Off")->type, PlistValue::Type::Boolean);
    EXPECT_FALSE(d.find("Off")->boolean);
    // Named entities, a hexadecimal reference, a decimal one (65 is A) and a CDATA section must
    // join into one string. Inside CDATA, <raw> stays plain text, whereas a real element within a
    // string is rejected further down.
    EXPECT_EQ(d.find("Text")->text, "a <b> & \u263A" "A<raw>");
    EXPECT_EQ(d.find("Empty")->text, "");
    const PlistValue* nested = d.find("Nested");
    ASSERT_TRUE(nested && nested->isDict());
    ASSERT_TRUE(nested->find("x")->isArray());
    EXPECT_TRUE(nested->find("x")->items.at(0).isDict());
    EXPECT_EQ(d.find("Missing"), nullptr);
    EXPECT_TRUE(d.stringArray("Count").empty()); // not an array
}

TEST(PropertyList, LaterDuplicateKeyWins)
{
    const auto r = parsePropertyList("<plist><dict><key>a</key><integer>1</integer>"
                                     "<key>a</key><integer>2</integer></dict></plist>");
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_EQ(r.value->find("a")->integer, 2);
}

TEST(PropertyList, RejectsMalformedInputWithALineNumber)
{
    struct Case {
        const char* name;
        std::string xml;
    };
    // Some entries are well-formed XML but invalid property lists, such as the unknown element or
    // the 23-digit integer, which exceeds 64 bits. D800 is a surrogate and no legal XML character.
    // The last entry stops inside the dict, before its closing tag.
    const std::vector<Case> cases = {
        { "empty", "" },
        { "not xml", "hello" },
        { "no plist root", "<dict></dict>" },
        { "unclosed dict", "<plist><dict><key>a</key><string>x</string>" },
        { "unclosed string", "<plist><string>abc" },
        { "mismatched close", "<plist><array></dict></plist>" },
        { "key without value", "<plist><dict><key>a</key></dict></plist>" },
        { "value without key", "<plist><dict><string>a</string></dict></plist>" },
        { "bad integer", "<plist><integer>12x</integer></plist>" },
        { "empty integer", "<plist><integer/></plist>" },
        { "huge integer", "<plist><integer>99999999999999999999999</integer></plist>" },
        { "bad real", "<plist><real>1.2.3</real></plist>" },
        { "unknown element", "<plist><set/></plist>" },
        { "unknown entity", "<plist><string>&bogus;</string></plist>" },
        { "bad char ref", "<plist><string>&#xD800;</string></plist>" },
        { "markup in string", "<plist><string>a<b/></string></plist>" },
        { "two values", "<plist><true/><false/></plist>" },
        { "text after end", "<plist><true/></plist>junk" },
        { "unterminated comment", "<plist><!-- <true/></plist>" },
        { "unterminated tag", "<plist><string" },
        { "internal subset", "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><true/></plist>" },
        { "text in true", "<plist><true>yes</true></plist>" },
        { "truncated", std::string(kDescription).substr(0, 300) },
    };
    for (const auto& c : cases) {
        const PlistResult r = parsePropertyList(c.xml);
        EXPECT_FALSE(r.value) << c.name;
        // Searching backwards from position 0 can match at the very start or not at all, so this
        // is a prefix test. It holds for the empty input too.
        EXPECT_EQ(r.error.rfind("line ", 0), 0u) << c.name << ": " << r.error;
    }
}

TEST(PropertyList, DeepNestingIsRefusedNotOverflowed)
{
    std::string xml = "<plist>";
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    // The arrays are also left unclosed, so a missing value alone would prove little; the message
    // shows that the depth limit stopped the parser before the end of the input.
    const PlistResult r = parsePropertyList(xml);
    EXPECT_FALSE(r.value);
    EXPECT_NE(r.error.find("nesting too deep"), std::string::npos) << r.error;
}

TEST(PropertyList, ErrorNamesTheLine)
{
    const PlistResult r = parsePropertyList("<plist>\n<dict>\n<key>a</key>\n<integer>x</integer>\n</dict></plist>");
    ASSERT_FALSE(r.value);
    EXPECT_EQ(r.error.rfind("line 4:", 0), 0u) << r.error;
}
