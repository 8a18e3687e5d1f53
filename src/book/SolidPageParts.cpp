/*
 * Builds the holder, sets up the demo view placed in it, and keeps a button group to one
 * selection.
 */
#include "book/SolidPageParts.h"

namespace rodozidi::SolidPageParts {

std::shared_ptr<View> addHolder(View& container, const Rect& frame)
{
    auto holder = View::make<View>(frame);
    holder->setBackgroundColor(Color { 0.5f, 0.5f, 0.5f, 1 });
    holder->setClipsToBounds(false);
    container.addSubview(holder);
    return holder;
}

void prepareDemo(View& demo)
{
    demo.setBackgroundColor(Color { 0.5f, 0, 0, 1 });
    demo.multipleTouchEnabled = true;
}

void selectOnly(const std::vector<std::shared_ptr<Button>>& group, Button* chosen)
{
    // Clearing the group first makes a null chosen leave nothing selected, and a repeated choice
    // stays selected.
    for (const auto& b : group)
        b->setSelected(false);
    if (chosen)
        chosen->setSelected(true);
}

} // namespace rodozidi::SolidPageParts
