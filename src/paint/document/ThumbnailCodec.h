// Thumbnails as text for the exchange file: the PNG encoding in Base64,
// 64-character lines separated by CR LF, and back.
#pragma once

#include <QImage>

#include <string>
#include <string_view>

namespace rodozidi {

// Empty for a null image.
std::string imageToNSString(const QImage& image);
// Null when the text does not decode to an image (PNG or any format Qt reads).
QImage stringToUIImage(std::string_view text);

// PNG bytes of an image (empty for a null image).
std::string pngData(const QImage& image);

} // namespace rodozidi
