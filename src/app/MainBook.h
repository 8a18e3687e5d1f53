// The main view controller's side of the tutorial book: the one book made at
// start-up and kept for the whole run, its phone backdrop, and `showMath`,
// which fades the book in over the main screen. The book closes itself.
#pragma once

#include <memory>

namespace rodozidi {

class Button;
class ExplanationView;
class RodozidiViewController;
class View;

class MainBook {
public:
    // Builds the book for the controller's device (its flags are set).
    explicit MainBook(RodozidiViewController& controller);
    ~MainBook();
    MainBook(const MainBook&) = delete;
    MainBook& operator=(const MainBook&) = delete;

    // Opens the book on the page it showed when it was closed.
    void showMath();

    // The phone has no button of the layout for the book: one of its own
    // stands at the top right of the screen. Null on tablets.
    void addPhoneEntry(View& parent);

    const std::shared_ptr<ExplanationView>& book() const { return m_book; }
    const std::shared_ptr<View>& backview() const { return m_backview; }
    const std::shared_ptr<Button>& phoneEntry() const { return m_phoneEntry; }

private:
    RodozidiViewController& m_c;
    std::shared_ptr<ExplanationView> m_book;
    std::shared_ptr<View> m_backview;
    std::shared_ptr<Button> m_phoneEntry;
};

} // namespace rodozidi
