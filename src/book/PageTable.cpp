/*
 * Maps a place in the book to a class name, and a class name to a resource id and a new page. The
 * place lists and the registry are joined only by the name strings, so a name in kTablet or kPhone
 * needs a registry entry with the same spelling, or pageId answers empty and makePage null. A test
 * maker, once set, comes ahead of the registry in makePage; the other lookups ignore it.
 */
#include "book/PageTable.h"

#include "book/ColourSymmetryPage.h"
#include "book/LaterPage.h"
#include "book/Page_0_Contenet.h"
#include "book/Page_1_Collection.h"
#include "book/Page_Axes.h"
#include "book/Page_ContentPro.h"
#include "book/Page_Count.h"
#include "book/Page_Deform.h"
#include "book/Page_ElemSymmetry.h"
#include "book/Page_GS.h"
#include "book/Page_Platonic.h"
#include "book/Page_Reflection.h"
#include "book/Page_SqueezeShear.h"
#include "book/Page_SymInQila.h"
#include "book/Page_SymP3D.h"
#include "book/Page_The17Groups.h"
#include "book/Page_Tiles.h"

#include <functional>
#include <map>

namespace rodozidi::PageTable {

namespace {

using Factory = std::function<std::shared_ptr<Page>(const Rect&)>;

struct Entry {
    const char* id;
    Factory make; // null: not built yet
};

// Built on the first call, so it does not depend on the order in which other files' statics are
// set up. The id is not the page's place: Page_Count has id 9 but stands at index 10 on the tablet
// and 7 on the phone.
const std::map<std::string, Entry, std::less<>>& registry()
{
    static const std::map<std::string, Entry, std::less<>> entries = {
        { "Page_0_Contenet", { "0", [](const Rect& f) { return Page::make<Page_0_Contenet>(f); } } },
        { "Page_ContentPro", { "P0", [](const Rect& f) { return Page::make<Page_ContentPro>(f); } } },
        { "Page_1_Collection", { "1", [](const Rect& f) { return Page::make<Page_1_Collection>(f); } } },
        { "Page_ElemSymmetry", { "2", [](const Rect& f) { return Page::make<Page_ElemSymmetry>(f); } } },
        { "Page_SymInQila", { "3", [](const Rect& f) { return Page::make<Page_SymInQila>(f); } } },
        { "Page_The17Groups", { "4", [](const Rect& f) { return Page::make<Page_The17Groups>(f); } } },
        { "Page_Tiles", { "5", [](const Rect& f) { return Page::make<Page_Tiles>(f); } } },
        { "Page_Reflection", { "6", [](const Rect& f) { return Page::make<Page_Reflection>(f); } } },
        { "Page_SqueezeShear", { "7a", [](const Rect& f) { return Page::make<Page_SqueezeShear>(f); } } },
        { "Page_GS", { "7", [](const Rect& f) { return Page::make<Page_GS>(f); } } },
        { "Page_Deform", { "8", [](const Rect& f) { return Page::make<Page_Deform>(f); } } },
        { "Page_Count", { "9", [](const Rect& f) { return Page::make<Page_Count>(f); } } },
        { "Page_ColQila1", { "P1", [](const Rect& f) { return Page::make<Page_ColQila1>(f); } } },
        { "Page_ColQila", { "P2", [](const Rect& f) { return Page::make<Page_ColQila>(f); } } },
        { "Page_SymP3D", { "P4", [](const Rect& f) { return Page::make<Page_SymP3D>(f); } } },
        { "Page_Axes", { "P5", [](const Rect& f) { return Page::make<Page_Axes>(f); } } },
        { "Page_Platonic", { "P6", [](const Rect& f) { return Page::make<Page_Platonic>(f); } } },
    };
    return entries;
}

// An empty function means that no test maker is set, so passing one to setPageMakerForTesting
// turns the hook off again.
PageMaker& testMaker()
{
    static PageMaker maker;
    return maker;
}

} // namespace

void setPageMakerForTesting(PageMaker maker) { testMaker() = std::move(maker); }

int count(bool phone) { return phone ? static_cast<int>(kPhone.size()) : static_cast<int>(kTablet.size()); }

std::string page(int index, bool phone)
{
    // Checked against the list of the same device: indices 14 to 16 exist only on the tablet.
    if (index < 0 || index >= count(phone))
        return {};
    return std::string(phone ? kPhone[index] : kTablet[index]);
}

std::string pageId(const std::string& name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? std::string {} : it->second.id;
}

bool isBuilt(const std::string& name)
{
    // An unknown name counts as not built.
    const auto it = registry().find(name);
    return it != registry().end() && it->second.make != nullptr;
}

std::shared_ptr<Page> makePage(const std::string& name, const Rect& frame)
{
    if (testMaker())
        if (auto page = testMaker()(name, frame))
            return page;
    const auto it = registry().find(name);
    if (it == registry().end())
        return nullptr;
    if (it->second.make)
        return it->second.make(frame);
    // An entry without a factory still gives a page, which is handed its id; null is kept for
    // unknown names.
    return Page::make<LaterPage>(frame, it->second.id);
}

} // namespace rodozidi::PageTable
