// The main view controller's side of the tutorial book: the one book made when
// it is first opened and kept for the rest of the run, its phone backdrop, and
// `showMath`, which fades the book in over the main screen. The book closes
// itself.
#pragma once

#include "platform/core/Geometry.h"

#include <memory>

namespace rodozidi {

class Button;
class ExplanationView;
class RodozidiViewController;
class View;

class MainBook {
public:
    // Takes the book's frame from the controller's device (its flags are
    // set); the book itself is built on its first opening: the first screen
    // does not show it.
    explicit MainBook(RodozidiViewController& controller);
    ~MainBook();
    MainBook(const MainBook&) = delete;
    MainBook& operator=(const MainBook&) = delete;

    // Opens the book on the page it showed when it was closed.
    void showMath();

    // The phone has no button of the layout for the book: one of its own
    // stands at the top right of the screen. Null on tablets.
    void addPhoneEntry(View& parent);

    // Null until the book is first opened.
    const std::shared_ptr<ExplanationView>& book() const { return m_book; }
    const std::shared_ptr<View>& backview() const { return m_backview; }
    const std::shared_ptr<Button>& phoneEntry() const { return m_phoneEntry; }

private:
    void build();

    RodozidiViewController& m_c;
    // The frame the book is built with, fixed at start like the device.
    Rect m_frame;
    std::shared_ptr<ExplanationView> m_book;
    std::shared_ptr<View> m_backview;
    std::shared_ptr<Button> m_phoneEntry;
};

} // namespace rodozidi
