/*
 * Builds a picture, its captions and a list of symbols, and fades them in as group keys arrive.
 * notifyResult looks the key up and hands the table entry to registerGroup, which shows it and
 * reveals its symbol in the list; notifyFail fades out only the picture and its two captions.
 * Which groups have been found is kept solely in the alpha of the labels in names, so nothing may
 * reset those.
 */
#include "book/OrbPresenter.h"

#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rodozidi {

namespace {

const Color kGrey = Color::grey(0.5f);

// The labels were laid out for narrower fonts than ours: each is at least
// as wide as the longest text it will show, measured in its own font.
double widthFor(const Font& font, double laidOut, const std::vector<std::string>& texts)
{
    // Rounding up and adding a point keeps a text from being a fraction wider than its label.
    double width = laidOut;
    for (const std::string& text : texts)
        width = std::max(width, std::ceil(font.widthOfText(text)) + 1);
    return width;
}

// The prefix must be the one registerGroup puts before the same field, or the width is measured
// for the wrong text.
std::vector<std::string> tableTexts(const std::string& prefix, const char* OrbGroup::*field)
{
    std::vector<std::string> texts;
    for (const OrbGroup& g : orbGroupTable())
        texts.push_back(prefix + g.*field);
    return texts;
}

} // namespace

OrbPresenter::OrbPresenter(const Rect& frame, bool phone)
    : View(frame)
    , iPad(!phone)
    , iPhone(phone)
{
    opaque = false;
    const Font listFont = Font::named("Arial-BoldMT", iPhone ? 16 : 14);
    lab1 = captionLabel(Rect(10, 210, 100, 20));
    // The label is made at the laid-out width first, because measuring needs the font captionLabel
    // gives it.
    lab1->setFrame(Rect(10, 210, widthFor(lab1->font(), 100, tableTexts("Name: ", &OrbGroup::name)), 20));
    lab2 = captionLabel(Rect(120, 210, 140, 20));
    lab2->setFrame(Rect(120, 210, widthFor(lab2->font(), 140, tableTexts("Symbol: ", &OrbGroup::symbol)), 20));
    head = captionLabel(Rect(260, -20, 140, 20));
    head->setText(localized("Math_9_T2"));
    head->setFont(listFont);
    head->setFrame(Rect(260, -20, widthFor(listFont, 140, { head->text() }), 20));
    img = View::make<ImageView>(Rect(0, 0, 210, 210));
    img->setContentMode(ContentMode::ScaleToFill);
    // A black cover over the list, bullets included; the first registered group fades it out and
    // nothing here brings it back.
    block = View::make(Rect(260, 0, 400, 250));
    block->setBackgroundColor(Color::black());
    mask = View::make<ImageView>(Rect(0, 0, 210, 210));
    mask->setImage(Image::named("MaskAlpha.png"));
    mask->setContentMode(ContentMode::ScaleToFill);

    for (size_t i = 0; i < orbGroupTable().size(); ++i) {
        // Nine entries go left and eight right: entry 8 ends the left column at y = 225, entry 9
        // starts the right one at y = 25.
        const double x = i < 9 ? 140 : 230;
        const double y = 25.0 * double(i < 9 ? i + 1 : i - 8);
        addToList(orbGroupTable()[i].symbol, x, y);
    }
    // The cover is added after the entries and bullets from addToList, so it lies in front of
    // them.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>> { img, mask, lab1, lab2, head, block })
        addSubview(view);
    img->setAlpha(0);
    lab1->setAlpha(0);
    lab2->setAlpha(0);
    head->setAlpha(0);
    block->setAlpha(1);
}

std::shared_ptr<Label> OrbPresenter::captionLabel(const Rect& frame) const
{
    auto label = View::make<Label>(frame);
    label->setTextColor(kGrey);
    label->setBackgroundColor(Color::black());
    label->setFont(Font::systemFont(iPhone ? 16 : 14));
    return label;
}

void OrbPresenter::addToList(const std::string& symbol, double x, double y)
{
    const Font font = Font::named("Arial-BoldMT", iPhone ? 16 : 14);
    // As wide as the longest symbol in the font we have (wider than the
    // 50 points the list was laid out for), so none is cut; the next column
    // starts 90 points on.
    const double width = widthFor(font, 50, tableTexts("", &OrbGroup::symbol));
    auto entry = captionLabel(Rect(x + 150, y - 20, width, 15));
    entry->setText(symbol);
    entry->setFont(font);
    entry->setAlpha(0);
    names.push_back(entry);
    addSubview(entry);
    auto bullet = captionLabel(Rect(x + 140, y - 20, 10, 15));
    bullet->setText("\u2023");
    bullet->setFont(font);
    bullet->setAlpha(0.5);
    addSubview(bullet);
}

void OrbPresenter::notifyResult(OrbGroupKey key)
{
    // Hidden at once, so the next picture fades in from nothing and a key without a group leaves
    // no old picture standing.
    img->setAlpha(0);
    if (const OrbGroup* group = orbGroupForKey(key))
        registerGroup(group->name, group->symbol, group->picture);
}

void OrbPresenter::registerGroup(const std::string& name, const std::string& orb, const std::string& picture)
{
    img->setImage(Image::named(picture));
    lab2->setText("Symbol: " + orb);
    std::shared_ptr<Label> found;
    for (const auto& entry : names) {
        // The list is searched by its shown text, so orb must be spelled exactly as in the table.
        if (entry->text() == orb)
            found = entry;
    }
    lab1->setText("Name: " + name);
    animate(0.6, [this, found] {
        block->setAlpha(0);
        img->setAlpha(1);
        lab1->setAlpha(1);
        lab2->setAlpha(1);
        head->setAlpha(1);
        if (found)
            found->setAlpha(1);
    });
}

void OrbPresenter::notifyFail()
{
    // head, block and the list entries are left out, so the groups found so far stay readable.
    animate(0.6, [this] {
        img->setAlpha(0);
        lab1->setAlpha(0);
        lab2->setAlpha(0);
    });
}

} // namespace rodozidi
