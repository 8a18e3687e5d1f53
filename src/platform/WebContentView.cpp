#include "platform/WebContentView.h"

#include "platform/Bundle.h"
#include "platform/Font.h"
#include "platform/QtConvert.h"
#include "platform/Touch.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <map>

namespace rodozidi {

namespace {

// A tap moves less than this; more is a drag of the page.
constexpr double kTapSlop = 10;

// Resources come from the bundle, by file name, and from nowhere else.
class BundleDocument final : public QTextDocument {
public:
    BundleDocument()
    {
        // Sizes in pt are set as a browser sets them (96 per inch), whatever the screen.
        static QImage reference = [] {
            QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            return image;
        }();
        documentLayout()->setPaintDevice(&reference);
        setDefaultFont(Font::systemFont(16).qfont());
        setDocumentMargin(8);
        // Readable on the dark pages as on light ones; a page may set its own.
        setDefaultStyleSheet("a { color: #3d94f6; }");
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!name.isRelative() && !name.isLocalFile())
            return {}; // nothing from the network
        const QString file = QFileInfo(name.path()).fileName();
        const std::string path = Bundle::pathForResource(file.toStdString(), "");
        if (path.empty()) {
            Bundle::noteMissing(type == QTextDocument::ImageResource ? Bundle::Missing::Image : Bundle::Missing::File,
                                file.toStdString());
            return {};
        }
        if (type == QTextDocument::ImageResource) {
            QImage image(QString::fromStdString(path));
            return image.isNull() ? QVariant() : QVariant(image);
        }
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
};

// The colour most of the page's text is set in (black when the page sets
// none): list bullets are drawn in the painter's text colour, whatever the
// page says, and would vanish on a dark page.
QColor pageTextColour(const QTextDocument& document)
{
    std::map<QRgb, qsizetype> letters;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.hasProperty(QTextFormat::ForegroundBrush))
                letters[f.foreground().color().rgba()] += it.fragment().length();
    const auto most = std::max_element(letters.begin(), letters.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == letters.end() ? QColor(Qt::black) : QColor::fromRgba(most->first);
}

} // namespace

WebContentView::WebContentView(const Rect& frame)
    : View(frame)
    , m_document(std::make_unique<BundleDocument>())
{
    opaque = false;
}

WebContentView::~WebContentView() = default;

void WebContentView::setPage(const QString& html, const std::string& base)
{
    m_document->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(base)));
    m_document->setHtml(html);
    m_textColour = pageTextColour(*m_document);
    setNeedsDisplay();
}

Size WebContentView::layoutAt(double width)
{
    m_document->setTextWidth(width);
    const QSizeF size = m_document->size();
    return { width, size.height() };
}

std::string WebContentView::linkAt(Point point) const
{
    return m_document->documentLayout()->anchorAt(toQPointF(point)).toStdString();
}

void WebContentView::drawRect(QPainter& painter, const Rect& rect)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_textColour);
    context.palette.setColor(QPalette::Link, QColor(0, 102, 204));
    // Only what the scroll view shows.
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : toQRectF(rect);
    context.clip = visible.intersected(toQRectF(rect));
    painter.setClipRect(context.clip, Qt::IntersectClip);
    m_document->documentLayout()->draw(&painter, context);
}

void WebContentView::touchesBegan(const TouchSet& touches, const Event&)
{
    m_pressedAt = touches.front()->locationInView(this);
    m_pressedLink = linkAt(m_pressedAt);
}

void WebContentView::touchesEnded(const TouchSet& touches, const Event&)
{
    const Point at = touches.front()->locationInView(this);
    const std::string link = linkAt(at);
    // Pressed and released on the same link, without dragging the page.
    if (!link.empty() && link == m_pressedLink && (at - m_pressedAt).length() < kTapSlop && onLink)
        onLink(link);
    m_pressedLink.clear();
}

} // namespace rodozidi
