/*
 * Builds a modal card with a picture, two lines of text and two buttons, and takes it from waiting
 * to leaving. The card first asks for a modal turn and slides in once that turn is its own, either
 * at once or later through the turn's callback. The first answer blocks further touches, starts
 * the slide-out and is passed on to the caller. When the slide-out completes, the card leaves its
 * parent and ends the turn, which lets the next modal thing show.
 */
#include "paint/gallery/ImportCard.h"

#include "paint/gallery/GalleryWidgets.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PresentationOverlay.h"
#include "platform/LocalizedStrings.h"

namespace rodozidi {

// The card's frame is in the parent's coordinates; the other frames are in the card's own.
struct ImportCard::Layout {
    Rect card;
    Rect picture;
    Rect line1, line2;
    double size1, size2;
    Rect decline, accept;
};

namespace {

constexpr double kBorder = 2;
constexpr double kCorner = 5;

std::shared_ptr<Label> cardLine(const std::string& key, const Rect& frame, double size, View& card)
{
    auto label = View::make<Label>(frame);
    label->setText(localized(key));
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->opaque = false;
    card.addSubview(label);
    return label;
}

} // namespace

ImportCard::ImportCard(const Layout& layout, const Image& thumbnail, Answer answer)
    : m_answer(std::move(answer))
{
    m_card = View::make<View>(layout.card);
    m_card->setBackgroundColor(Color::black());
    m_card->setBorderColor(Color::white());
    m_card->setBorderWidth(kBorder);
    m_card->setCornerRadius(kCorner);

    m_thumbnail = View::make<ImageView>(layout.picture);
    m_thumbnail->setContentMode(ContentMode::ScaleAspectFit);
    m_thumbnail->setImage(thumbnail);
    m_card->addSubview(m_thumbnail);
    cardLine("ImportMessage1", layout.line1, layout.size1, *m_card);
    cardLine("ImportMessage2", layout.line2, layout.size2, *m_card);
    m_decline = GalleryWidgets::captionButton(localized("ImportDecline"), layout.decline, m_card.get());
    m_accept = GalleryWidgets::captionButton(localized("ImportAccept"), layout.accept, m_card.get());
}

std::shared_ptr<ImportCard> ImportCard::popImageForImport(View& parent, const Image& thumbnail, bool phone,
                                                          Answer answer)
{
    // The card's buttons lie below the two lines of text.
    static const Layout kTablet { { 20, 20, 360, 410 }, { 20, 20, 320, 240 }, { 20, 270, 320, 30 },
        { 20, 300, 320, 30 }, 16, 14, { 20, 335, 150, 70 }, { 190, 335, 150, 70 } };
    static const Layout kPhone { { 20, 20, 240, 355 }, { 20, 20, 200, 200 }, { 20, 225, 200, 30 },
        { 20, 250, 200, 30 }, 16, 11, { 15, 280, 100, 70 }, { 125, 280, 100, 70 } };
    // The constructor is private, so make_shared cannot call it. The shared_ptr must exist before
    // the weak references and before answer(), which uses shared_from_this().
    std::shared_ptr<ImportCard> self(new ImportCard(phone ? kPhone : kTablet, thumbnail, std::move(answer)));
    std::weak_ptr<ImportCard> weak = self;
    // The card owns its buttons, so a strong reference in their actions would form a cycle and the
    // card would never be destroyed.
    self->m_accept->addAction(
        [weak](Control&) {
            if (auto card = weak.lock())
                card->accept();
        },
        ControlEvent::TouchUpInside);
    self->m_decline->addAction(
        [weak](Control&) {
            if (auto card = weak.lock())
                card->decline();
        },
        ControlEvent::TouchUpInside);

    View& card = *self->m_card;
    // This is the slide's starting state, transparent and 360 points to the left; slideIn() only
    // animates back to full alpha and the identity transform.
    card.setAlpha(0);
    card.setTransform(AffineTransform::makeTranslation(-kSlideDistance, 0));
    // One modal thing at a time: the card waits while an alert is shown.
    std::weak_ptr<View> weakParent = parent.weak_from_this();
    // True while take() is still running. A callback made during that call does nothing, since
    // m_turn is not assigned yet; the shown() check below covers a turn granted at once.
    auto taking = std::make_shared<bool>(true);
    self->m_turn = ModalTurn::take(parent, [weak, weakParent, taking] {
        auto card = weak.lock();
        if (*taking || !card)
            return;
        // By the time a delayed turn comes, the parent may be gone or the card already answered.
        // It then leaves without sliding in, so the turn is passed on and does not block others.
        if (auto shownOn = weakParent.lock(); shownOn && !card->m_answered)
            card->slideIn(*shownOn);
        else
            card->leave();
    });
    *taking = false;
    if (self->m_turn->shown())
        self->slideIn(parent);
    return self;
}

ImportCard::~ImportCard()
{
    // A card let go before it left gives the screen to the next one.
    if (auto turn = std::move(m_turn))
        turn->end();
}

void ImportCard::slideIn(View& parent)
{
    parent.addSubview(m_card);
    auto view = m_card;
    animate(kSlideIn, 0, AnimationCurve::EaseOut, [view] {
        view->setAlpha(1);
        view->setTransform(AffineTransform::identity());
    });
}

void ImportCard::leave()
{
    m_card->removeFromSuperview();
    m_gone = true;
    // Moving the turn out leaves m_turn null, so a second leave() or the destructor does not end
    // it again.
    if (auto turn = std::move(m_turn))
        turn->end();
}

void ImportCard::answer(bool accepted)
{
    if (m_answered)
        return;
    // Set before the callback runs, so an accept() or decline() made from inside it returns at
    // once.
    m_answered = true;
    m_card->userInteractionEnabled = false;
    // The card keeps itself until it has left.
    auto self = shared_from_this();
    animate(
        kSlideOut, 0, AnimationCurve::EaseOut,
        [self] {
            self->m_card->setAlpha(0);
            self->m_card->setTransform(AffineTransform::makeTranslation(-kSlideDistance, 0));
        },
        [self](bool) { self->leave(); });
    // Called outside the animation's completion handler, so the receiver must not assume that
    // gone() is already true.
    if (m_answer)
        m_answer(accepted);
}

} // namespace rodozidi
