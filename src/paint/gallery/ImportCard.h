// The card a received drawing shows: it slides in from the left over the
// main screen with the drawing's gallery thumbnail, two lines of text and
// two buttons, Add and Discard. The first answer wins; the card then slides
// out and leaves. Every received drawing makes its own card; a card waits
// while another card or an alert is on the screen.
#pragma once

#include "platform/Image.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <memory>

namespace rodozidi {

class Button;
class ModalTurn;
class ImageView;
class View;

class ImportCard : public std::enable_shared_from_this<ImportCard> {
public:
    static constexpr double kSlideIn = 1.0;
    static constexpr double kSlideOut = 0.5;
    static constexpr double kSlideDistance = 360;

    // Called once, with true for Add and false for Discard.
    using Answer = std::function<void(bool accepted)>;

    // Builds the card for the device kind and slides it in over `parent`.
    static std::shared_ptr<ImportCard> popImageForImport(View& parent, const Image& thumbnail, bool phone,
                                                         Answer answer);

    ~ImportCard();

    const std::shared_ptr<View>& card() const { return m_card; }
    const std::shared_ptr<ImageView>& thumbnailView() const { return m_thumbnail; }
    const std::shared_ptr<Button>& acceptButton() const { return m_accept; }
    const std::shared_ptr<Button>& declineButton() const { return m_decline; }
    bool answered() const { return m_answered; }
    // The card has slid out and left its parent.
    bool gone() const { return m_gone; }

    // As a tap on Add or Discard.
    void accept() { answer(true); }
    void decline() { answer(false); }

private:
    struct Layout;
    ImportCard(const Layout& layout, const Image& thumbnail, Answer answer);
    void answer(bool accepted);
    void slideIn(View& parent);
    // Off the screen for good; the next alert or card may show.
    void leave();

    std::shared_ptr<View> m_card;
    std::shared_ptr<ImageView> m_thumbnail;
    std::shared_ptr<Button> m_accept;
    std::shared_ptr<Button> m_decline;
    Answer m_answer;
    bool m_answered { false };
    bool m_gone { false };
    std::shared_ptr<ModalTurn> m_turn;
};

} // namespace rodozidi
