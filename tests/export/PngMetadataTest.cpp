// Exported PNGs read back by libpng, not by the Qt decoder that wrote them.
#include "export/PngDocumentMetadata.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace rodozidi;

namespace {

// ok turns true only at the very end of decodeWithLibpng(). A failed decode gives a default object
// with no size, pixels or texts.
struct LibpngImage {
    bool ok { false };
    int width { 0 };
    int height { 0 };
    // Straight (not premultiplied) RGBA, top row first.
    std::vector<unsigned char> rgba;
    // A list of pairs rather than a map, so a key written twice stays visible and countKey() can
    // report it.
    std::vector<std::pair<std::string, std::string>> texts;
};

// Points at the caller's bytes without copying them, so the string must outlive the decode.
struct MemoryReader {
    const std::string* bytes;
    std::size_t pos { 0 };
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error() does not return: it jumps back to the setjmp() in decodeWithLibpng(). A
    // truncated file therefore never reaches the memcpy below.
    if (r->pos + length > r->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(out, r->bytes->data() + r->pos, length);
    r->pos += length;
}

// Appends to out, so it can be called once for the texts stored before the pixels and once for
// those after them. count starts at 0, which leaves nothing to loop over when there are none.
void collectTexts(png_structp png, png_infop info, LibpngImage& out)
{
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int i = 0; i < count; ++i)
        out.texts.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length));
}

LibpngImage decodeWithLibpng(const std::string& bytes)
{
    LibpngImage out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_infop end = png_create_info_struct(png);
    MemoryReader reader { &bytes };
    std::vector<png_bytep> rows;
    // setjmp() returns 0 on the first pass and a nonzero value when libpng reports an error. The
    // error path frees the structs and returns a fresh object, not the partly filled one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, &end);
        return LibpngImage {};
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    // These requests bring any PNG to 8-bit RGBA: palettes and low bit depths are expanded, 16-bit
    // samples cut to 8, grey spread to RGB, and an opaque alpha added where there is none. They
    // must precede png_read_update_info(), which applies them to the row layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // Sized before the row pointers are taken, because a later resize could move the buffer. For 7
    // x 5 pixels it holds 140 bytes, and row 1 starts at byte 28.
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        rows.push_back(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4);
    png_read_image(png, rows.data());
    // Reads on past the pixels to the end of the file, which fills end with any texts stored
    // there.
    png_read_end(png, end);
    collectTexts(png, info, out);
    collectTexts(png, end, out);
    png_destroy_read_struct(&png, &info, &end);
    out.ok = true;
    return out;
}

int countKey(const LibpngImage& image, const std::string& key)
{
    int n = 0;
    for (const auto& [k, v] : image.texts)
        n += k == key;
    return n;
}

std::string valueOf(const LibpngImage& image, const std::string& key)
{
    for (const auto& [k, v] : image.texts)
        if (k == key)
            return v;
    // A marker instead of an empty string, so a missing key differs from one with empty text and
    // reads plainly in a failed comparison.
    return "(absent)";
}

// An asymmetric picture with transparent and half-transparent pixels.
QImage testPicture()
{
    QImage image(7, 5, QImage::Format_RGBA8888);
    // Column 0 is transparent, the rest of row 1 has alpha 128 and the others are opaque. Pixel
    // (3, 1), for example, is (90, 50, 170, 128).
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 30, y * 50, 200 - x * 10, x == 0 ? 0 : (y == 1 ? 128 : 255)));
    // Replaces a pixel the loop left transparent, so a flipped picture or swapped channels would
    // show at the first bytes.
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255)); // red mark top-left
    return image;
}

} // namespace

TEST(PngDocumentMetadata, LibpngReadsExactlyOneDescriptionAndSoftwareAndTheSamePixels)
{
    QImage picture = testPicture();
    // An earlier Description of the image is replaced, another entry stays.
    picture.setText("Description", "old");
    picture.setText("Author", "someone");
    const std::string png = addMetaDataFull(picture, "P4m;0");
    ASSERT_FALSE(png.empty());

    // Round 0 checks the first export and round 1 a second one from the same picture, so any trace
    // the first call left on it would show.
    for (int round = 0; round < 2; ++round) {
        const std::string bytes = round == 0 ? png : addMetaDataFull(picture, "P4m;0");
        EXPECT_EQ(bytes, png) << "exporting the same image twice gives the same bytes";
        const LibpngImage read = decodeWithLibpng(bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(countKey(read, "Description"), 1);
        EXPECT_EQ(countKey(read, "Software"), 1);
        EXPECT_EQ(valueOf(read, "Description"), "P4m;0");
        EXPECT_EQ(valueOf(read, "Software"), "rodozidi");
        EXPECT_EQ(valueOf(read, "Author"), "someone");
        ASSERT_EQ(read.width, 7);
        ASSERT_EQ(read.height, 5);
        const QImage expected = picture.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < read.height; ++y)
            ASSERT_EQ(std::memcmp(read.rgba.data() + static_cast<std::size_t>(y) * 7 * 4, expected.constScanLine(y), 7 * 4),
                      0)
                << "row " << y;
        EXPECT_EQ(read.rgba[0], 255);
        EXPECT_EQ(read.rgba[1], 0);
    }
}

TEST(PngDocumentMetadata, AGrabbedPremultipliedImageKeepsItsTransparency)
{
    // Premultiplied input: 100 at alpha 128 must come back as about 199 once straightened. The
    // second pixel has alpha 0, so only its alpha is checked.
    RGBAImage grab { 2, 1, { 100, 0, 0, 128, 0, 0, 0, 0 } };
    const LibpngImage read = decodeWithLibpng(addMetaDataFull(imageFromGrab(grab), "D6;0"));
    ASSERT_TRUE(read.ok);
    EXPECT_NEAR(read.rgba[0], 199, 1); // 100 / 128 * 255
    EXPECT_EQ(read.rgba[3], 128);
    EXPECT_EQ(read.rgba[7], 0);
    EXPECT_EQ(valueOf(read, "Description"), "D6;0");
}

TEST(PngDocumentMetadata, NoImageGivesNoBytesAndBothLogLines)
{
    test::LogCapture log;
    EXPECT_TRUE(addMetaDataFull(QImage(), "P1;0").empty());
    EXPECT_EQ(log.count("Could not create image destination"), 1);
    EXPECT_EQ(log.count("could not create data from image destination"), 1);
}

TEST(PngDocumentMetadata, DecodingReadsTheDescriptionAndRefusesOversizedPictures)
{
    const std::string png = addMetaDataFull(testPicture(), "Cmm;2|WendeloData:\n|Group!8\n");
    std::string why;
    const auto decoded = decodePng(png, {}, &why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(decoded->description, "Cmm;2|WendeloData:\n|Group!8\n");
    EXPECT_EQ(decoded->image.size(), QSize(7, 5));

    PngDecodeLimits small;
    // The picture has 7 x 5 = 35 pixels, so a limit of 20 refuses it although the file itself is
    // well formed.
    small.maxPixels = 20;
    EXPECT_FALSE(decodePng(png, small, &why));
    EXPECT_NE(why.find("larger than allowed"), std::string::npos) << why;
    EXPECT_FALSE(decodePng("GIF89a", {}, &why));
    // The PNG signature and header chunk take 33 bytes, so a cut at 40 leaves a readable size but
    // no complete chunk after it.
    EXPECT_FALSE(decodePng(png.substr(0, 40), {}, &why));
}
