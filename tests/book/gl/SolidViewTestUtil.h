// What the solid view tests share: the bundle with the demos' own
// pictures, screenshots under screenshots/gl/, and pixels counted by kind.
#pragma once

#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <string>

namespace rodozidi::test {

// Runs each solid view test on virtual time against the test bundle, and gives it helpers to save
// and measure pictures. SetUp starts the base fixture, points the paths at the bundle and then
// resets Bundle; TearDown clears the folder and resets again before the base fixture closes. The
// pixel functions keep no state: they walk a QImage and count, so their results grow with the
// picture unless taken as a share.
class SolidViewTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
    }
    void TearDown() override
    {
        Paths::setBundleFolder("");
        Bundle::reset();
        VirtualTimeTest::TearDown();
    }
    void nextFrame() { advance(1.0 / 60); }

    // A failed save ends this function only; the calling test records the failure and goes on.
    static void shoot(const QImage& image, const std::string& name)
    {
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "gl";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(image.save(QString::fromStdString((dir / (name + ".png")).string())));
    }
};

struct SolidPixels {
    int all { 0 }, black { 0 }, lit { 0 };
    double litShare() const { return all ? static_cast<double>(lit) / all : 0; }
};

// A pixel is black when its channels add up to less than 30: (9, 10, 10) is black, (10, 10, 10) is
// lit.
inline SolidPixels solidPixels(const QImage& image)
{
    SolidPixels c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            ++c.all;
            if (p.red() + p.green() + p.blue() < 30)
                ++c.black;
            else
                ++c.lit;
        }
    }
    return c;
}

// Pixels near `colour` (each channel within `tolerance`).
inline int pixelsNear(const QImage& image, QColor colour, int tolerance)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - colour.red()) <= tolerance && std::abs(p.green() - colour.green()) <= tolerance &&
                 std::abs(p.blue() - colour.blue()) <= tolerance;
        }
    }
    return n;
}

// Walks the size of a, so b must be at least as large.
inline int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

} // namespace rodozidi::test
