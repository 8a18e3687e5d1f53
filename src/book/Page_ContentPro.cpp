/*
 * Fills in the second contents page's headline and demo; the ShiftIntro2 is handed back as a
 * ShiftIntro.
 */
#include "book/Page_ContentPro.h"

#include "book/ShiftIntro.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

std::string Page_ContentPro::headLine() const { return localized("Math_P0_Head"); }

std::shared_ptr<ShiftIntro> Page_ContentPro::makeDemo(const Rect& frame) const
{
    return View::make<ShiftIntro2>(frame);
}

} // namespace rodozidi
