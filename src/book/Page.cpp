/*
 * Assembles a book page and turns it between text and demo. initWithFrame reads the device flags,
 * then calls one of the two build hooks; their defaults fetch the headline, document name and
 * position from the subclass and pass them to buildBookView or buildBookViewiPhone. Both create
 * textw before loadDocument fills it. Here only the phone build creates description and action;
 * textIsFront records which of them is to face the reader and changes as soon as a flip starts.
 */
#include "book/Page.h"

#include "book/TextScrollSign.h"

#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/ImageContext.h"
#include "platform/QtConvert.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/TextView.h"
#include "platform/WebView.h"

#include <QPainter>

#include <algorithm>

namespace rodozidi {

namespace {

// The headline's colour: a warm parchment tone.
constexpr Color kHeadlineColour { 0.792f, 0.72f, 0.552f, 1 };

// One line in the frame's width: a headline longer than its column (German
// ones often are) is set smaller instead of running into the demo or off
// the phone.
std::shared_ptr<TextView> makeHeadline(const std::string& text, const Rect& frame, double size)
{
    auto head = View::make<TextView>(frame);
    head->setText(text);
    head->setTextColor(kHeadlineColour);
    Font font = Font::named("Helvetica", size);
    const double room = frame.width() - 2 * TextView::kInsetSide;
    // Goes down one point at a time and stops at 12, even if the text is still too wide.
    while (font.pointSize() > 12 && font.widthOfText(text) > room)
        font = font.withSize(font.pointSize() - 1);
    head->setFont(font);
    head->setBackgroundColor(Color { 0, 0, 0, 0 });
    head->editable = false;
    head->opaque = false;
    // The text column beneath takes the touches.
    head->userInteractionEnabled = false;
    return head;
}

Image bordered(const Image& source, double borderWidth, double alpha, Color stroke)
{
    ImageContext context({ 80, 80 }, false, 1);
    QPainter& p = context.painter();
    // Without a source the result is the bare border.
    if (source) {
        p.setOpacity(alpha);
        source.drawInRect(p, { 0, 0, 80, 80 });
        // Back to full, or the border would be dimmed along with the picture.
        p.setOpacity(1);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(stroke), borderWidth));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the image's edge, so its outer half is cut off and a width of 2 shows
    // as 1.
    p.drawRect(QRectF(0, 0, 80, 80));
    return context.image();
}

} // namespace

Page::Page(const Rect& frame) : View(frame) {}

void Page::initWithFrame()
{
    const PageDevice device = PageDevice::current();
    iPad = device.iPad;
    iPhone5 = device.iPhone5;
    zoll11 = device.zoll11;
    iPhone = !iPad;
    // These are set after construction, so values from a subclass's constructor are lost; a page
    // that wants others sets them in its build hook.
    butsize = 80;
    headlinesize = 38;
    borderwidth = 2;
    if (iPad)
        buildView();
    else
        buildViewiPhone();
    setClipsToBounds(true);
}

void Page::buildView() { buildBookView(headLine(), contentLoaction(), contentPosition()); }

void Page::buildViewiPhone() { buildBookViewiPhone(headLine(), contentLoaction(), contentPosition()); }

std::string Page::documentName(const std::string& document, bool phone, const std::string& firstLanguage)
{
    // The phone letter goes on first, then the language in front of it. Only the first two letters
    // of the language count, so de-AT gets the German text too.
    std::string name = phone ? "P" + document : document;
    if (firstLanguage.substr(0, 2) == "de")
        name = "de." + name;
    return name;
}

void Page::styleWebView(WebView& web, bool bounces)
{
    web.scrollView()->setBackgroundColor(Color::black());
    web.setBackgroundColor(Color { 0, 0, 0, 0 });
    web.opaque = false;
    web.scrollView()->bounces = bounces;
    for (const auto& sub : web.scrollView()->subviews())
        sub->setBackgroundColor(Color::black());
}

void Page::loadDocument(const std::string& document)
{
    // Cleared first, so each early return below leaves it false.
    documentLoaded = false;
    if (document.empty() || !textw)
        return;
    const std::string path = Bundle::pathForResource(documentName(document, iPhone, bookPreferredLanguage()), "html");
    if (path.empty())
        return;
    documentLoaded = textw->loadFileURL(path);
}

void Page::buildBookView(const std::string& head, const std::string& document, const Rect& p)
{
    // With o = 30 and the default position the headline starts at 37, is 541 wide and ends at 578,
    // where the separator begins; with o = 0 both meet at 518.
    const double o = zoll11 ? 30 : 0;
    setBackgroundColor(Color::black());
    // Across the text column, up to its separator.
    headline = makeHeadline(head, { 7 + o, 20, p.maxX() - 2 + o - 7, 80 }, headlinesize);
    addSubview(headline);
    textw = View::make<WebView>(Rect { p.minX() + o, p.minY(), p.width(), p.height() });
    styleWebView(*textw, false);
    loadDocument(document);
    addSubview(textw);
    // The headline reaches down to y = 100 while the text starts at 80 by default, so the headline
    // has to lie in front.
    bringSubviewToFront(headline);
    auto separator = View::make<Frame>(Rect { p.minX() + p.width() - 2 + 2 * o, p.minY(), 4, p.height() });
    separator->opaque = false;
    addSubview(separator);
    scrollSign = TextScrollSign::attach(*textw);
}

void Page::buildBookViewiPhone(const std::string& head, const std::string& document, const Rect&)
{
    headlinesize = 24;
    setBackgroundColor(Color::black());
    // The page reaches down to the book's buttons; taller phones get more text.
    const double h = std::max(bounds().height(), iPhone5 ? 568.0 : 480.0);
    if (iPhone5) {
        description = View::make<View>(Rect { 0, 0, 320, h });
        action = View::make<View>(Rect { 0, 20, 320, h - 20 });
        spread = 20;
    } else {
        description = View::make<View>(Rect { 0, 0, 320, 436 });
        action = View::make<View>(Rect { 0, 0, 320, 436 });
        spread = 0;
    }
    action->setHidden(true);
    action->setBackgroundColor(Color { 0, 0, 1, 1 });
    addSubview(description);
    addSubview(action);
    textIsFront = true;
    bringSubviewToFront(description);
    // Clear of the screen's top edge.
    headline = makeHeadline(head, { 4, 0, bounds().width() - 8, 50 }, headlinesize);
    description->addSubview(headline);
    const double top = 50;
    // h can exceed the page, as 568 does in a page 500 high; the text then ends at 500, so its
    // last lines are not clipped away.
    const double bottom = iPhone5 ? std::min(h, bounds().height()) : 436;
    textw = View::make<WebView>(Rect { 0, top, 320, bottom - top });
    styleWebView(*textw, true);
    loadDocument(document);
    description->addSubview(textw);
    scrollSign = TextScrollSign::attach(*textw);
    description->bringSubviewToFront(headline);
}

Image Page::imageWithBorderFromImage(const Image& image) const
{
    // The picture is 80 wide whatever the button's size, so the pen is scaled to match: a 40-point
    // button takes 2 * 80 / 40 = 4, which shrinks back to 2.
    return bordered(image, borderwidth * 80 / butsize, 0.6, Color { 0.4f, 0.4f, 0.4f, 1 });
}

Image Page::imageWithBorderFromImageB(const Image& image) const
{
    return bordered(image, borderwidth * 80 / butsize, 1.0, Color::white());
}

// butsize sets both the frame and the pen of the two pictures, so a page that changes it must do
// so before this call.
std::shared_ptr<Button> Page::qilaButton(View& container, int x, int y, const std::string& name, int tag)
{
    auto button = Button::create();
    button->opaque = true;
    button->setFrame({ double(x), double(y), butsize, butsize });
    const Image source = Image::named(name);
    button->setImage(imageWithBorderFromImage(source), ControlState::Normal);
    button->setImage(imageWithBorderFromImageB(source), ControlState::Selected);
    button->tag = tag;
    button->showsTouchWhenHighlighted = true;
    container.addSubview(button);
    return button;
}

void Page::addText(const std::string& text, Point at)
{
    // Reaches to x = 1010 and y = 768, so the point must lie left of and above these: (540, 100)
    // gives 470 by 668.
    auto view = View::make<TextView>(Rect { at.x, at.y, 1010 - at.x, 768 - at.y });
    view->setText(text);
    view->setTextColor(Color::grey(0.83f));
    view->setFont(Font::systemFont(16));
    view->setBackgroundColor(Color::black());
    view->editable = false;
    view->userInteractionEnabled = false;
    addSubview(view);
}

std::shared_ptr<TextView> Page::addText(const std::string& text, Point at, int size, View& container)
{
    // The width ends at the container's right edge, but the height is still counted from 768, not
    // from the container.
    auto view = View::make<TextView>(Rect { at.x, at.y, container.bounds().width() - at.x, 768 - at.y });
    view->setText(text);
    view->setTextColor(Color::grey(0.83f));
    view->setFont(Font::systemFont(size));
    view->setBackgroundColor(Color { 0, 0, 0, 0 });
    view->editable = false;
    view->userInteractionEnabled = false;
    container.addSubview(view);
    return view;
}

void Page::prepareSlider(Slider& slider) const
{
    slider.setMaximumTrackTintColor(Color::grey(0.2f));
    slider.setMinimumTrackTintColor(Color::grey(0.4f));
    const Image thumb = Image::named("Sli.png");
    slider.setThumbImage(thumb, ControlState::Normal);
    slider.setThumbImage(thumb, ControlState::Highlighted);
}

std::shared_ptr<Slider> Page::createSliderAt(const Rect& frame, View& container)
{
    auto slider = View::make<Slider>(frame);
    slider->setBackgroundColor(Color { 0, 0, 0, 0 });
    slider->setMinimumValue(-1);
    slider->setMaximumValue(1);
    slider->continuous = true;
    slider->setValue(0);
    slider->setThumbTintColor(Color::black());
    slider->setMaximumTrackTintColor(Color::black());
    slider->setMinimumTrackTintColor(Color::grey(0.5f));
    container.addSubview(slider);
    // Runs last, so the track greys set there replace the ones above.
    prepareSlider(*slider);
    return slider;
}

// Turns the page in two halves of 0.3 seconds: one side is squeezed to a sliver, then the other
// widens from one. The blocks keep both sides alive but hold the page only weakly; if it is gone
// by half time, the second half is dropped.
void Page::flipFrom(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to)
{
    if (!from || !to)
        return;
    to->setAlpha(0);
    // 0.01 instead of 0 keeps the transform invertible.
    to->setTransform(AffineTransform::makeScale(0.01, 1));
    // Needs a page owned by a shared_ptr, as Page::make gives.
    std::weak_ptr<Page> self = std::static_pointer_cast<Page>(shared_from_this());
    animate(0.3, [from] {
        from->setTransform(AffineTransform::makeScale(0.01, 1));
        from->setAlpha(0);
    }, [self, from, to](bool) {
        auto page = self.lock();
        if (!page)
            return;
        page->bringSubviewToFront(to);
        to->setHidden(false);
        // This side stays squeezed and clear while hidden; the second half of the next flip
        // restores it when it is the target.
        from->setHidden(true);
        animate(0.3, [to] {
            to->setTransform({});
            to->setAlpha(1);
        }, [self](bool) {
            if (auto p = self.lock(); p && p->description)
                p->bringSubviewToFront(p->description);
        });
    });
}

void Page::flipToText()
{
    if (textIsFront)
        return;
    // Set before the animation, so a second call during the turn does nothing.
    textIsFront = true;
    flipFrom(action, description);
}

void Page::flipToAction()
{
    if (!textIsFront)
        return;
    textIsFront = false;
    flipFrom(description, action);
}

Frame::Frame(const Rect& frame) : View(frame) {}

void Frame::drawRect(QPainter& painter, const Rect& rect)
{
    // When rect is the whole 4-point separator, the pen of 3 covers 1.5 points inwards from each
    // long edge and leaves a 1-point gap between them.
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(toQRectF(rect));
}

} // namespace rodozidi
