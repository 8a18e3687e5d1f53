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
#include <QTextDocument>
#include <QUrl>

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
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!name.isRelative() && !name.isLocalFile())
            return {}; // nothing from the network
        const QString file = QFileInfo(name.path()).fileName();
        const std::string path = Bundle::pathForResource(file.toStdString(), "");
        if (path.empty())
            return {};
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
    context.palette.setColor(QPalette::Text, Qt::black);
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
