/*
 * Fills in the headline and the demo of a contents page, with a ShiftIntro in the given frame.
 */
#include "book/Page_0_Contenet.h"

#include "book/ShiftIntro.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

std::string Page_0_Contenet::headLine() const { return localized("Math_0_Head"); }

std::shared_ptr<ShiftIntro> Page_0_Contenet::makeDemo(const Rect& frame) const
{
    return View::make<ShiftIntro>(frame);
}

} // namespace rodozidi
