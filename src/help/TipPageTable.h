// The tip pages by tip number: one ring for tablets, one for phones. The
// bundle holds each page as "<name>.html", the phone's as "P<name>.html",
// and the German ones with "de." in front of either.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rodozidi {

inline constexpr std::array<std::string_view, 54> kTabletTipPages = {
    "Tip00", "Tip01", "Tip02", "Tip03", "Tip03a", "TipP00",
    "Tip04", "Tip05", "Tip06", "Tip07", "Tip08", "Tip09", "Tip10", "Tip11", "Tip12", "Tip13", "Tip14",
    "Tip15", "Tip16", "Tip17", "Tip18", "Tip19", "Tip20", "Tip21", "Tip22", "Tip23", "Tip24", "Tip25",
    "Tip25a", "Tip25b", "Tip26",
    "Tip_2_1", "Tip_2_2", "Tip_2_3", "Tip_2_4", "Tip_2_5", "Tip_2_6", "Tip_2_7", "Tip_2_8", "Tip_2_9",
    "Tip_2_10", "Tip_2_11", "Tip_2_12",
    "TipP01", "TipP02", "TipP03", "TipP04", "TipP05", "TipP06", "TipP07", "TipP08", "TipP09", "TipP10", "TipP11",
};

// Phones have no "Tip25a", "Tip25b" or "Tip_2_10", and "TipP00" comes later.
inline constexpr std::array<std::string_view, 51> kPhoneTipPages = {
    "Tip00", "Tip01", "Tip02", "Tip03", "Tip03a",
    "Tip04", "Tip05", "Tip06", "Tip07", "Tip08", "Tip09", "Tip10", "Tip11", "Tip12", "Tip13", "Tip14",
    "Tip15", "Tip16", "Tip17", "Tip18", "Tip19", "Tip20", "Tip21", "Tip22", "Tip23", "Tip24", "Tip25",
    "Tip26",
    "Tip_2_1", "Tip_2_2", "Tip_2_3", "Tip_2_4", "Tip_2_5", "Tip_2_6", "Tip_2_7", "Tip_2_8", "Tip_2_9",
    "Tip_2_11", "Tip_2_12",
    "TipP00",
    "TipP01", "TipP02", "TipP03", "TipP04", "TipP05", "TipP06", "TipP07", "TipP08", "TipP09", "TipP10", "TipP11",
};

namespace TipPageTable {

// The last tip number: 53 on tablets, 50 on phones.
constexpr int lastTipNumber(bool iPad)
{
    return static_cast<int>(iPad ? kTabletTipPages.size() : kPhoneTipPages.size()) - 1;
}
// The ring's neighbours, wrapping at both ends.
constexpr int nextTipNumb(int n, bool iPad) { return n >= lastTipNumber(iPad) ? 0 : n + 1; }
constexpr int prevTipNumb(int n, bool iPad) { return n <= 0 ? lastTipNumber(iPad) : n - 1; }
// A stored number from another build may lie outside the ring.
constexpr int clampTipNumber(long long n, bool iPad)
{
    return n < 0 ? 0 : n > lastTipNumber(iPad) ? lastTipNumber(iPad) : static_cast<int>(n);
}
// tipContent: the page name of tip n (n is clamped).
inline std::string tipContent(int n, bool iPad)
{
    const int i = clampTipNumber(n, iPad);
    return std::string(iPad ? kTabletTipPages[i] : kPhoneTipPages[i]);
}
// The bundle resource of a page: "de." first, then "P" on phones.
inline std::string resourceName(const std::string& page, bool iPhone, const std::string& language)
{
    std::string name = iPhone ? "P" + page : page;
    return language == "de" ? "de." + name : name;
}

// Tips with link bands and where the version-2 jump lands.
inline constexpr int kTabletLinkTip = 30;
inline constexpr int kTabletSecondLinkTip = 29;
inline constexpr int kPhoneLinkTip = 27;
inline constexpr int kTabletVers2Tip = 30;
inline constexpr int kPhoneVers2Tip = 28;

} // namespace TipPageTable

} // namespace rodozidi
