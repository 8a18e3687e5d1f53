/*
 * Lays out a kaleidoscope view with its controls and passes their changes on to it. Both builds
 * make the view first, then the two move buttons, the triangle and picture buttons and the slider,
 * because the handlers write straight into img. Each handler sets one property of the view; those
 * for triangle, picture and radius then render it. The lists of choice buttons are shared by the
 * class, while view, move buttons and slider belong to the page.
 */
#include "book/Page_Reflection.h"

#include "book/gl/ReflectionView2.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/TextView.h"

namespace rodozidi {

namespace {

const char* const kTriangles[3] = { "Tri1.png", "Tri2.png", "Tri3.png" };
const char* const kPictures[3] = { "Kbild1S.jpg", "Kbild2S.jpg", "Kbild4S.jpg" };
// The first index is the phone flag of chooseButtons: row 0 holds the tablet positions, row 1 the
// phone's.
const int kTriangleX[2][3] = { { 810, 875, 940 }, { 170, 220, 270 } };
const int kPictureX[2][3] = { { 565, 625, 685 }, { 10, 60, 110 } };

} // namespace

// One list for the whole class, not one per page: chooseButtons replaces its content when a page
// is built, and selectTri clears the selection through it.
std::vector<std::shared_ptr<Button>>& Page_Reflection::triangleButtons()
{
    static std::vector<std::shared_ptr<Button>> list;
    return list;
}

std::vector<std::shared_ptr<Button>>& Page_Reflection::pictureButtons()
{
    static std::vector<std::shared_ptr<Button>> list;
    return list;
}

// Needs the page to be owned by a shared_ptr already, so it can't be used from a constructor.
std::shared_ptr<Page_Reflection> Page_Reflection::self()
{
    // The button lists outlive the page: their actions hold it weakly.
    return std::static_pointer_cast<Page_Reflection>(shared_from_this());
}

std::string Page_Reflection::headLine() const { return localized("Math_6_Head"); }

// A tag outside 0 to 2 gets the first picture, so the result is never null.
const char* Page_Reflection::pictureForTag(int tag) { return tag >= 0 && tag < 3 ? kPictures[tag] : kPictures[0]; }

// Linear over the slider's range: -1 gives 90, 0 gives 300, 1 gives 510.
float Page_Reflection::radiusFor(float sliderValue) { return (sliderValue + 1.0f) * 210.0f + 90.0f; }

std::shared_ptr<Button> Page_Reflection::labelledButton(const std::string& title, const Rect& frame, View& in,
                                                        double labelTop)
{
    // The caller gets the button, not this box; setMovesTriangle reaches the box through the
    // button's superview to dim button and title together.
    auto box = View::make(frame);
    box->opaque = false;
    auto button = Button::create();
    button->setFrame({ 0, 0, frame.width(), frame.height() });
    button->opaque = true;
    button->setAlpha(1);
    // Stretched over the whole button: the phone's buttons are flatter than
    // the pictures, and the title must stay on them.
    button->setBackgroundImage(Image::named("ButLight.png"), ControlState::Normal);
    button->setBackgroundImage(Image::named("ButDark.png"), ControlState::Selected);
    button->setTintColor(Color::black());
    button->setTitle("", ControlState::Normal);
    auto label = View::make<Label>(Rect(10, labelTop, frame.width() - 20, frame.height() - 20));
    label->opaque = false;
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    label->setText(title);
    label->setTextColor(Color::white());
    // The label lies over the button, so it must let touches through to it.
    label->userInteractionEnabled = false;
    if (iPhone)
        label->setFont(Font::systemFont(14));
    box->addSubview(button);
    box->addSubview(label);
    in.addSubview(box);
    in.bringSubviewToFront(box);
    return button;
}

std::shared_ptr<Button> Page_Reflection::createButton(const std::string& title, const Rect& frame, View& in)
{
    return labelledButton(title, frame, in, 7);
}

std::shared_ptr<Button> Page_Reflection::createButtoniP(const std::string& title, const Rect& frame, View& in)
{
    return labelledButton(title, frame, in, 10);
}

void Page_Reflection::chooseButtons(View& in, double y, double triangleSize, double pictureSize, bool phone,
                                    double off)
{
    // Drops the buttons of the page built before, so that front() below is a button of this page.
    triangleButtons() = {};
    pictureButtons() = {};
    // butsize and borderwidth are page state that applies to the qilaButton calls after them,
    // hence the change between the two loops: triangles without a border, pictures with one of 2.
    butsize = triangleSize;
    borderwidth = 0;
    for (int i = 0; i < 3; ++i) {
        auto b = qilaButton(in, int(kTriangleX[phone][i] + off), int(y), kTriangles[i], i);
        b->addTarget(self(), &Page_Reflection::selectTri, ControlEvent::TouchUpInside);
        triangleButtons().push_back(b);
    }
    butsize = pictureSize;
    borderwidth = 2;
    for (int i = 0; i < 3; ++i) {
        auto b = qilaButton(in, int(kPictureX[phone][i] + off), int(y), kPictures[i], i);
        b->addTarget(self(), &Page_Reflection::selectBack, ControlEvent::TouchUpInside);
        pictureButtons().push_back(b);
    }
    triangleButtons().front()->setSelected(true);
    pictureButtons().front()->setSelected(true);
}

void Page_Reflection::buildView()
{
    const double off = zoll11 ? 45 : 0;
    Page::buildView();
    img = View::make<ReflectionView2>(Rect(550 + off, 30, 450, 450));
    // Has to be the first entry of kPictures: chooseButtons marks the first picture button as
    // selected without calling selectBack.
    img->setIm(Image::named("Kbild1S.jpg"));
    img->multipleTouchEnabled = true;
    addSubview(img);

    but1 = createButton(localized("Math_6_T2"), Rect(550 + off, 520, 200, 60), *this);
    but2 = createButton(localized("Math_6_T3"), Rect(800 + off, 520, 200, 60), *this);
    but1->addTarget(self(), &Page_Reflection::movePicture, ControlEvent::TouchUpInside);
    but2->addTarget(self(), &Page_Reflection::moveTriangle, ControlEvent::TouchUpInside);
    setMovesTriangle(false);

    chooseButtons(*this, 585, 60, 50, false, off);

    sli = createSliderAt(Rect(550 + off, 493, 450, 20), *this);
    sli->setValue(-0.7f);
    sli->addTarget(self(), &Page_Reflection::rad, ControlEvent::ValueChanged);
    // Gives the view its starting radius: (-0.7 + 1) * 210 + 90 = 153.
    rad(sli.get());

    // Below the choice buttons (they reach down to 645).
    addText(localized("Math_6_T1"), { 545 + off, 655 });
}

void Page_Reflection::buildViewiPhone()
{
    Page::buildViewiPhone();
    const double s = iPhone5 ? 5 : 0;
    action->setBackgroundColor(Color::black());
    img = View::make<ReflectionView2>(Rect(0, 0, 320, 320));
    img->setIm(Image::named("Kbild1S.jpg"));
    img->multipleTouchEnabled = true;
    action->addSubview(img);

    but1 = createButtoniP(localized("Math_6_T2"), Rect(0, 325, 160, 35), *action);
    but2 = createButtoniP(localized("Math_6_T3"), Rect(160, 325, 160, 35), *action);
    but1->addTarget(self(), &Page_Reflection::movePicture, ControlEvent::TouchUpInside);
    but2->addTarget(self(), &Page_Reflection::moveTriangle, ControlEvent::TouchUpInside);
    setMovesTriangle(false);

    chooseButtons(*action, 365 + s, 35, 45, true, 0);

    sli = createSliderAt(Rect(0, 415 + 2 * s, 320, 20), *action);
    sli->setValue(-0.7f);
    sli->addTarget(self(), &Page_Reflection::rad, ControlEvent::ValueChanged);
    rad(sli.get());

    addText(localized("Math_6_iPhone_T1"), { 0, spread + 425 + s }, 14, *action);
}

// Keeps the two buttons, the alpha of their boxes and the view's flag in step, so exactly one
// choice shows as active. Uses img, but1 and but2 unchecked, so the build methods make all three
// first.
void Page_Reflection::setMovesTriangle(bool triangle)
{
    but1->setSelected(!triangle);
    but2->setSelected(triangle);
    but1->superview()->setAlpha(triangle ? 0.5 : 1);
    but2->superview()->setAlpha(triangle ? 1 : 0.5);
    img->triangleMove = triangle;
}

void Page_Reflection::movePicture(Button*) { setMovesTriangle(false); }

void Page_Reflection::moveTriangle(Button*) { setMovesTriangle(true); }

void Page_Reflection::rad(Slider* slider)
{
    if (!slider || !img)
        return;
    img->rad = radiusFor(slider->value());
    img->render();
}

void Page_Reflection::selectTri(Button* sender)
{
    if (!sender)
        return;
    for (const auto& b : triangleButtons())
        b->setSelected(false);
    sender->setSelected(true);
    // The tag, 0 to 2, is passed on as the group itself, so the order of kTriangles must fit the
    // view's group numbers.
    img->group = sender->tag;
    img->render();
}

void Page_Reflection::selectBack(Button* sender)
{
    if (!sender)
        return;
    for (const auto& b : pictureButtons())
        b->setSelected(false);
    sender->setSelected(true);
    img->setType(2, pictureForTag(sender->tag));
    img->render();
}

void Page_Reflection::cleanup()
{
    if (img)
        img->shutdown();
}

} // namespace rodozidi
