// Every picture and text the hint bubbles name is in the bundle, in English
// and German, and every bubble's icon lands inside its bubble or panel.
#include "HintTestKit.h"

#include "help/HintBubbleTable.h"
#include "platform/ImageView.h"

namespace rodozidi::test {
namespace {

// Gathers the picture names and text keys of the two bubble tables and looks each up in the built
// bundle, then brings the bubbles up one by one to measure where their icons lie. The fixture adds
// nothing to HintTest, whose set-up installs the bundle and the user defaults that both tests draw
// on.
class HintResources : public HintTest {};

TEST_F(HintResources, EveryPictureAndTextExists)
{
    std::vector<std::string> images, keys { kPanelButtonTitle };
    for (const auto& s : kSpeechBubbles) {
        images.insert(images.end(), { s.landscape.image, s.portrait.image, s.icon });
        keys.push_back(s.textKey);
    }
    for (const auto& p : kPanelBubbles) {
        images.push_back(p.icon);
        keys.push_back(p.textKey);
    }
    for (const auto& image : images)
        EXPECT_FALSE(Image::named(image).isNull()) << image;
    for (const char* language : { "en", "de" }) {
        LocalizedStrings::setLanguage(language);
        // A text equal to its key counts as missing, so a key must never double as its own
        // wording.
        for (const auto& key : keys)
            EXPECT_NE(localized(key), key) << key << " in " << language;
    }
    LocalizedStrings::setLanguage("en");
}

TEST_F(HintResources, EveryIconLandsInsideItsBubble)
{
    for (HintDevice device : { tabletHints(true, true), phoneHints(true, true) })
        for (bool portrait : { false, true }) {
            for (int b = 0; b <= static_cast<int>(HintBubble::ZorbitPhone); ++b) {
                // Only the tablet is turned; a phone keeps its one canvas in both passes.
                make(device, portrait && device.iPad);
                if (!bubbles->show(static_cast<HintBubble>(b)))
                    continue;
                SCOPED_TRACE(std::string(hintBubbleName(static_cast<HintBubble>(b))) + (portrait ? " portrait" : ""));
                View& hint = *bubbles->hint();
                // The icon's place depends on the build: second of exactly three subviews when
                // there is no link button, otherwise first.
                const auto& icon = hint.subviews().at(hint.subviews().size() == 3 && !bubbles->linkButton() ? 1 : 0);
                ASSERT_TRUE(dynamic_cast<ImageView*>(icon.get()));
                // Only the centre is held to the bounds, so an icon may overhang the edge.
                const Point centre = icon->frame().center();
                EXPECT_GT(centre.x, 0);
                EXPECT_GT(centre.y, 0);
                EXPECT_LT(centre.x, hint.bounds().size.width);
                EXPECT_LT(centre.y, hint.bounds().size.height);
            }
        }
}

} // namespace
} // namespace rodozidi::test
