/*
 * Fills a page with one localized line where no document was loaded, and repeats that line on the
 * phone's demo side. Both build methods call the base class first, because explain reads
 * documentLoaded and textw, and the phone build also needs action to exist.
 */
#include "book/LaterPage.h"

#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"
#include "platform/WebView.h"

namespace rodozidi {

namespace {

// Works in one pass, so the ampersand of an entity just written is not escaped again. Quotes stay
// as they are: the result belongs between tags, not inside an attribute.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '&')
            out += "&amp;";
        else
            out += ch;
    }
    return out;
}

} // namespace

LaterPage::LaterPage(const Rect& frame, std::string id) : Page(frame), m_id(std::move(id)) {}

std::string LaterPage::headLine() const { return localized("Math_" + m_id + "_Head"); }

void LaterPage::explain()
{
    if (!documentLoaded && textw)
        textw->loadHTMLString("<html><body style=\"color: #d4d4d4; font-size: 20px;\"><p>" +
                              escaped(localized("Book_Later")) + "</p></body></html>");
}

void LaterPage::buildView()
{
    Page::buildView();
    explain();
}

void LaterPage::buildViewiPhone()
{
    Page::buildViewiPhone();
    explain();
    action->setBackgroundColor(Color::black());
    addText(localized("Book_Later"), { 10, 60 }, 18, *action);
}

} // namespace rodozidi
