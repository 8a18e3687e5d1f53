// The base of every page of the tutorial book: a headline, the page's HTML
// text in a web view and room for the page's demo; on phones the text and
// the demo are two sides of the page that the book's Text and Math buttons
// flip. Also the makers the pages share (bordered image buttons, read-only
// texts, sliders) and the hooks the book calls.
//
// Pages are made with Page::make<T>(frame): the page is complete when it
// returns (the build hooks are virtual, so they run after construction).
#pragma once

#include "book/PageDevice.h"
#include "platform/Image.h"
#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class Button;
class Slider;
class TextScrollSign;
class TextView;
class WebView;

class Page : public View {
public:
    explicit Page(const Rect& frame);

    template<class T, class... Args>
    static std::shared_ptr<T> make(const Rect& frame, Args&&... args)
    {
        auto page = std::make_shared<T>(frame, std::forward<Args>(args)...);
        page->initWithFrame();
        return page;
    }

    // --- hooks ---------------------------------------------------------------
    virtual std::string headLine() const = 0;
    virtual std::string contentLoaction() const = 0;
    virtual Rect contentPosition() const { return { 20, 80, 500, 620 }; }
    virtual void buildView();
    virtual void buildViewiPhone();
    // Called once when the page has slid off the screen.
    virtual void cleanup() = 0;
    // The book is hidden (true) or shown again (false): running demos hold
    // still meanwhile and go on where they stopped.
    virtual void setDemoPaused(bool paused) = 0;

    // --- makers ----------------------------------------------------------------
    Image imageWithBorderFromImage(const Image& image) const;
    Image imageWithBorderFromImageB(const Image& image) const;
    std::shared_ptr<Button> qilaButton(View& container, int x, int y, const std::string& name, int tag);
    void buildBookView(const std::string& head, const std::string& document, const Rect& position);
    void buildBookViewiPhone(const std::string& head, const std::string& document, const Rect& position);
    void addText(const std::string& text, Point at);
    std::shared_ptr<TextView> addText(const std::string& text, Point at, int size, View& container);
    void prepareSlider(Slider& slider) const;
    std::shared_ptr<Slider> createSliderAt(const Rect& frame, View& container);

    // --- phone sides -----------------------------------------------------------
    void flipFrom(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to);
    void flipToText();
    void flipToAction();

    // "QilaDoc_3" on a phone in German is "de.PQilaDoc_3".
    static std::string documentName(const std::string& document, bool phone, const std::string& firstLanguage);

    double butsize { 80 };
    double borderwidth { 2 };
    double headlinesize { 38 };
    bool iPad { true };
    bool iPhone { false };
    bool iPhone5 { false };
    bool zoll11 { false };
    int spread { 0 };
    std::shared_ptr<View> action;
    std::shared_ptr<View> description;
    std::shared_ptr<WebView> textw;
    std::shared_ptr<TextView> headline;
    // Shows that the text goes on below its area.
    std::shared_ptr<TextScrollSign> scrollSign;
    bool textIsFront { true };
    // The page's document could be read (what the page shows as its text).
    bool documentLoaded { false };

protected:
    void initWithFrame();
    // The document into textw (with the phone and language prefixes).
    void loadDocument(const std::string& document);
    void styleWebView(WebView& web, bool bounces);
};

// The separator at the right edge of the tablet text column.
class Frame : public View {
public:
    explicit Frame(const Rect& frame);
    void drawRect(QPainter& painter, const Rect& rect) override;
};

} // namespace rodozidi
