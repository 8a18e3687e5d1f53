// The tip pages of the bundle, each loaded into the real web view at the
// size of the carousel's page (580 x 470 on tablets, 380 x 500 on phones) in
// both languages: present, readable without scrolling, no line running off
// the right edge, every picture found in the bundle, the German page really
// German, and the links of the link pages inside the bands where a tap on the
// carousel opens them. A few pages are written as pictures of the panel
// under the build folder (screenshots/tips/) for a person to look at.
#include "support/PlatformTestSupport.h"

#include "help/TipPageTable.h"
#include "platform/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/Paths.h"
#include "platform/ViewRenderer.h"
#include "platform/WebView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rodozidi;

namespace {

// The rings of tips, by tip number, as the carousel names them.
template <std::size_t N>
std::vector<std::string> namesOf(const std::array<std::string_view, N>& ring)
{
    return { ring.begin(), ring.end() };
}
const std::vector<std::string> kTabletPages = namesOf(kTabletTipPages);
const std::vector<std::string> kPhonePages = namesOf(kPhoneTipPages);

struct Device {
    const char* name;
    bool phone;
    Size page;
    // Where the page lies in the swipe overlay, whose coordinates the link
    // bands use: one place on tablets, two on phones (by screen height).
    std::vector<double> pageTops;
    const std::vector<std::string>* pages;
};

const Device kTablet { "tablet", false, { 580, 470 }, { 50 }, &kTabletPages };
const Device kPhone { "phone", true, { 380, 500 }, { 10, 30 }, &kPhonePages };

// A tap with y strictly between low and high (overlay points) opens the link.
struct LinkBand {
    const Device* device;
    const char* page;
    const char* href;
    double low, high;
};

const LinkBand kLinkBands[] = {
    { &kTablet, "Tip25b", "#qwe", 100, 150 },
    { &kTablet, "Tip25b", "#insta", 150, 300 },
    { &kTablet, "Tip26", "#review", 420, 500 },
    { &kTablet, "Tip26", "#zrq", 230, 420 },
    { &kTablet, "Tip26", "#web", 100, 150 },
    { &kPhone, "Tip26", "#review", 370, 600 },
    { &kPhone, "Tip26", "#zrq", 210, 370 },
    { &kPhone, "Tip26", "#web", 80, 160 },
};

std::string resourceName(const Device& device, const std::string& language, const std::string& page)
{
    return (language == "de" ? "de." : "") + std::string(device.phone ? "P" : "") + page;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's words, without tags.
std::string plainText(const std::string& html)
{
    return QString::fromStdString(html).replace(QRegularExpression("<[^>]*>"), " ").toStdString();
}

std::filesystem::path shotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "tips";
    std::filesystem::create_directories(dir);
    return dir;
}

bool lit(const QImage& image, int x, int y)
{
    const auto c = test::pixelAt(image, x, y);
    return c.r > 90 || c.g > 90 || c.b > 90;
}

class TipPages : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        test::ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
    }
    void TearDown() override
    {
        RunLoop::main().drainPosted();
        VirtualTimeTest::TearDown();
    }

    // The page as the carousel shows it: a web view at the page's size.
    std::shared_ptr<WebView> load(const Device& device, const std::string& path)
    {
        auto web = std::make_shared<WebView>(Rect { { 0, 0 }, device.page });
        EXPECT_TRUE(web->loadFileURL("file://" + path)) << path;
        return web;
    }

    // The black carousel panel around one page, as a person sees it.
    QImage panelPicture(const Device& device, const std::shared_ptr<WebView>& web)
    {
        const Size size { device.page.width + 20, device.page.height + device.pageTops.back() + 20 };
        auto panel = std::make_shared<View>(Rect { { 0, 0 }, size });
        panel->setBackgroundColor(Color(0, 0, 0, 1));
        web->setFrame({ { 10, device.pageTops.back() }, device.page });
        panel->addSubview(web);
        return renderToImage(*panel);
    }
};

} // namespace

// Every page of both rings, in both languages: found, loaded, within the
// page's height, nothing past the right margin, its pictures in the bundle.
TEST_F(TipPages, EveryPageOfBothListsFitsItsPanel)
{
    const QRegularExpression picture("src=\"([^\"]+)\"");
    for (const Device* device : { &kTablet, &kPhone })
        for (const std::string language : { "en", "de" })
            for (const std::string& page : *device->pages) {
                const std::string name = resourceName(*device, language, page);
                SCOPED_TRACE(name);
                const std::string path = Bundle::pathForResource(name, "html");
                ASSERT_FALSE(path.empty()) << "missing page";
                const std::string html = readFile(path);
                for (auto it = picture.globalMatch(QString::fromStdString(html)); it.hasNext();) {
                    const std::string src = it.next().captured(1).toStdString();
                    EXPECT_FALSE(Bundle::pathForResource(src, "").empty()) << "missing picture " << src;
                }

                auto web = load(*device, path);
                const Size document = web->documentSize();
                EXPECT_LE(document.height, device->page.height) << "the page would need scrolling";
                EXPECT_GT(document.height, device->page.height / 5) << "an almost empty page";

                // Text wraps inside the body margin; a word or picture too
                // wide runs into the last points of the page.
                const QImage image = renderToImage(*web);
                int inked = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = image.width() - 6; x < image.width(); ++x)
                        inked += lit(image, x, y) ? 1 : 0;
                EXPECT_EQ(inked, 0) << "something runs off the right edge";
            }
}

// The German page is its own text, not a copy of the English one.
TEST_F(TipPages, GermanPagesAreTranslated)
{
    for (const Device* device : { &kTablet, &kPhone })
        for (const std::string& page : *device->pages) {
            SCOPED_TRACE(resourceName(*device, "de", page));
            const std::string en = plainText(readFile(Bundle::pathForResource(resourceName(*device, "en", page), "html")));
            const std::string de = plainText(readFile(Bundle::pathForResource(resourceName(*device, "de", page), "html")));
            EXPECT_NE(en, de);
            // Common German words that an English page lacks.
            EXPECT_TRUE(QRegularExpression("\\b(und|die|der|das|sie|ein|eine|mit)\\b", QRegularExpression::CaseInsensitiveOption)
                            .match(QString::fromStdString(de))
                            .hasMatch())
                << de;
        }
}

// The link pages: each link lies inside the band whose tap opens it, on every
// place the page can have in the overlay, in both languages.
TEST_F(TipPages, LinksLieInTheirTapBands)
{
    for (const LinkBand& band : kLinkBands)
        for (const std::string language : { "en", "de" }) {
            const std::string name = resourceName(*band.device, language, band.page);
            SCOPED_TRACE(name + " " + band.href);
            auto web = load(*band.device, Bundle::pathForResource(name, "html"));
            double top = 1e9, bottom = -1;
            // Links begin a line, so the row's first words find them.
            for (double y = 0; y < band.device->page.height; y += 1)
                for (double x = 0; x < 80; x += 4)
                    if (web->linkAt({ x, y }) == band.href) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_GE(bottom, 0) << "no such link";
            for (double pageTop : band.device->pageTops) {
                EXPECT_GT(top + pageTop, band.low) << "page at " << pageTop << ", link from " << top << " to " << bottom;
                EXPECT_LT(bottom + pageTop, band.high) << "page at " << pageTop << ", link from " << top << " to " << bottom;
            }
        }
}

// Pictures of some pages in the panel, both layouts and languages.
TEST_F(TipPages, PicturesOfPagesInThePanel)
{
    // Pages with a figure of the plane motions, whose flags are orange.
    struct Shot {
        const char* page;
        bool figure;
    };
    const Shot shots[] = { { "Tip00", false }, { "Tip02", true }, { "Tip14", true }, { "Tip21", true },
                           { "Tip25b", false }, { "Tip26", false }, { "Tip_2_2", false }, { "TipP06", true },
                           { "TipP07", true } };
    for (const Device* device : { &kTablet, &kPhone })
        for (const std::string language : { "en", "de" })
            for (const Shot& shot : shots) {
                const std::string page = shot.page;
                if (std::find(device->pages->begin(), device->pages->end(), page) == device->pages->end())
                    continue;
                const std::string name = resourceName(*device, language, page);
                auto web = load(*device, Bundle::pathForResource(name, "html"));
                const QImage image = panelPicture(*device, web);
                // The title stands at the top of the page.
                bool title = false;
                for (int y = int(device->pageTops.back()); y < int(device->pageTops.back()) + 60 && !title; ++y)
                    for (int x = 10; x < image.width() - 10 && !title; ++x)
                        title = lit(image, x, y);
                EXPECT_TRUE(title) << name;
                int orange = 0;
                for (int y = 0; y < image.height(); y += 2)
                    for (int x = 0; x < image.width(); x += 2)
                        if (const auto c = test::pixelAt(image, x, y); c.r > 235 && c.g > 135 && c.g < 175 && c.b > 35 && c.b < 85)
                            ++orange;
                if (shot.figure)
                    EXPECT_GT(orange, 25) << name << ": the figure is not drawn";
                else
                    EXPECT_EQ(orange, 0) << name;
                const auto file = shotFolder() / (std::string(device->name) + "-" + language + "-" + page + ".png");
                EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
            }
}
