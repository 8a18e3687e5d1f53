// Which page stands at which place of the book, tablet and phone, and the
// registry that makes a page from its class name.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rodozidi {

class Page;

namespace PageTable {

inline constexpr std::array<std::string_view, 17> kTablet {
    "Page_0_Contenet", "Page_1_Collection", "Page_ElemSymmetry", "Page_SymInQila", "Page_The17Groups",
    "Page_Tiles", "Page_Reflection", "Page_SqueezeShear", "Page_GS", "Page_Deform", "Page_Count",
    "Page_ContentPro", "Page_ColQila1", "Page_ColQila", "Page_SymP3D", "Page_Axes", "Page_Platonic",
};
// The tablet list without the squeeze-and-shear, surviving-symmetries and
// deformation pages.
inline constexpr std::array<std::string_view, 14> kPhone {
    "Page_0_Contenet", "Page_1_Collection", "Page_ElemSymmetry", "Page_SymInQila", "Page_The17Groups",
    "Page_Tiles", "Page_Reflection", "Page_Count", "Page_ContentPro", "Page_ColQila1", "Page_ColQila",
    "Page_SymP3D", "Page_Axes", "Page_Platonic",
};

int count(bool phone);
// The name at `index` (empty outside the list).
std::string page(int index, bool phone);
// The page's resource id ("0", "7a", "P4" …): its keys and document follow it.
std::string pageId(const std::string& name);
// Whether the page is built in full (the others are plain pages with their
// headline and a line that says they come later).
bool isBuilt(const std::string& name);
// A new page of that name, or null for a name the table does not hold.
std::shared_ptr<Page> makePage(const std::string& name, const Rect& frame);

// Tests watch the pages the book makes: while set, makePage asks `maker`
// first (a null answer falls back to the table).
using PageMaker = std::function<std::shared_ptr<Page>(const std::string& name, const Rect& frame)>;
void setPageMakerForTesting(PageMaker maker);

} // namespace PageTable

} // namespace rodozidi
