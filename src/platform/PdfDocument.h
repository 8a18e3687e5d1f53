// Pages of a PDF file (QtPdf), drawn under any placement the caller sets on
// the painter, as the platform's PDF pages are. Page space is PDF points
// with y up. QtPdf gives a page's size but not where its boxes start, so the
// crop box is taken to start at the origin.
#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPdfDocument;

namespace rodozidi {

class PdfDocument {
public:
    // Null (with a log line) when the file cannot be read as a PDF.
    static std::unique_ptr<PdfDocument> open(const std::string& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int pageCount() const;
    // Pages count from 1.
    std::optional<Rect> cropBox(int page) const;
    // The map of the crop box into `rect` (both y up): the box is scaled
    // down to fit, never up, uniformly when the aspect ratio is kept, and
    // centred. No rotation.
    std::optional<AffineTransform> drawingTransform(int page, const Rect& rect, bool preserveAspectRatio) const;
    // Draws the page; the painter's transform maps page space to its device.
    bool drawPage(int page, QPainter& painter) const;

private:
    explicit PdfDocument(std::unique_ptr<QPdfDocument> document);
    std::unique_ptr<QPdfDocument> m_document;
};

// The drawing transform's rule on its own.
AffineTransform fitBoxTransform(const Rect& box, const Rect& rect, bool preserveAspectRatio);

} // namespace rodozidi
