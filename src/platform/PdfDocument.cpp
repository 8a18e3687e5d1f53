/*
 * Opens a PDF through QtPdf and draws a page by rendering it to an image, then placing that image
 * in page space under the painter's transform. Both drawingTransform and drawPage start from
 * cropBox, which gives nothing for a page out of range.
 */
#include "platform/PdfDocument.h"

#include "platform/core/Log.h"
#include "platform/QtConvert.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {
// The largest side of a rendered page, in pixels.
constexpr double kMaxPixels = 8192;
}

AffineTransform fitBoxTransform(const Rect& box, const Rect& rect, bool preserveAspectRatio)
{
    // Also keeps the divisions below from dividing by zero.
    if (box.isEmpty())
        return {};
    // The cap at 1 is what prevents enlarging. A 600 x 800 box in a 300 x 600 rectangle gives 0.5
    // and 0.75, and 0.5 for both when the ratio is kept.
    double sx = std::min(1.0, rect.width() / box.width());
    double sy = std::min(1.0, rect.height() / box.height());
    if (preserveAspectRatio)
        sx = sy = std::min(sx, sy);
    // Box centre to rectangle centre.
    return AffineTransform::makeTranslation(-box.midX(), -box.midY())
        .concat(AffineTransform::makeScale(sx, sy))
        .concat(AffineTransform::makeTranslation(rect.midX(), rect.midY()));
}

std::unique_ptr<PdfDocument> PdfDocument::open(const std::string& path)
{
    auto document = std::make_unique<QPdfDocument>();
    const QPdfDocument::Error error = document->load(toQString(path));
    // A file that loads but has no pages is refused too.
    if (error != QPdfDocument::Error::None || document->pageCount() < 1) {
        logWarning("Cannot open the PDF %s\n", path.c_str());
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(document)));
}

PdfDocument::PdfDocument(std::unique_ptr<QPdfDocument> document) : m_document(std::move(document)) {}

// Defined here because unique_ptr needs the complete QPdfDocument to delete it, and the header
// only declares that class.
PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const { return m_document->pageCount(); }

std::optional<Rect> PdfDocument::cropBox(int page) const
{
    if (page < 1 || page > pageCount())
        return std::nullopt;
    const QSizeF size = m_document->pagePointSize(page - 1);
    return Rect { 0, 0, size.width(), size.height() };
}

std::optional<AffineTransform> PdfDocument::drawingTransform(int page, const Rect& rect, bool preserveAspectRatio) const
{
    const auto box = cropBox(page);
    if (!box)
        return std::nullopt;
    return fitBoxTransform(*box, rect, preserveAspectRatio);
}

bool PdfDocument::drawPage(int page, QPainter& painter) const
{
    const auto box = cropBox(page);
    if (!box || box->isEmpty())
        return false;
    // Rendered at the resolution the painter will show it at.
    const QTransform toDevice = painter.deviceTransform();
    // The geometric mean of the two axis scales: 2 by 8 has determinant 16 and gives 4 pixels per
    // point. Rotation leaves it unchanged, and abs allows for a flip.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double pixelsPerPoint = std::clamp(scale, 1e-3, kMaxPixels / std::max(box->width(), box->height()));
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(box->width() * pixelsPerPoint))),
                       std::max(1, static_cast<int>(std::ceil(box->height() * pixelsPerPoint))));
    const QImage rendered = m_document->render(page - 1, pixels);
    if (rendered.isNull())
        return false;
    // Picture rows run down from the top of the page; page space runs up.
    const QTransform pictureToPage = QTransform::fromScale(box->width() / pixels.width(), -box->height() / pixels.height())
        * QTransform::fromTranslate(box->minX(), box->maxY());
    painter.save();
    // Qt applies the left factor first: picture to page, then the caller's transform. For a page
    // 800 points high rendered in 1600 rows, the picture's top lands at y 800 and its bottom at 0.
    painter.setWorldTransform(pictureToPage * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), rendered);
    painter.restore();
    return true;
}

} // namespace rodozidi
