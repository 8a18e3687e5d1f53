/*
 * Scales a tile to a fixed width in points, flattens it to a JPEG and leaves it with its type in
 * the shared settings suite for another app. handOff writes to the suite only after the encoding
 * has succeeded, then either schedules the companion's URL or calls gotoMorvane. The suite and the
 * links are held by reference and must outlive the object's use.
 */
#include "export/CompanionHandoff.h"

#include "export/OutsideLinks.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <cmath>

namespace rodozidi {

QImage imageWithImage(const QImage& image, double factor, double screenScale)
{
    // Written as !(factor > 0) so that NaN is refused too; infinity needs the separate test.
    if (image.isNull() || !(factor > 0) || !std::isfinite(factor))
        return {};
    const double scale = screenScale > 0 ? screenScale : 1.0;
    const double pointsW = image.width() / image.devicePixelRatio() * factor;
    const double pointsH = image.height() / image.devicePixelRatio() * factor;
    // An image 300 pixels wide at ratio 2 is 150 points; factor 2 and screen scale 2 make it 600
    // pixels. The minimum of 1 keeps a tiny factor from giving an empty image.
    const int w = std::max(1, static_cast<int>(std::lround(pointsW * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(pointsH * scale)));
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, w, h), image);
    }
    out.setDevicePixelRatio(scale);
    return out;
}

CompanionHandoff::CompanionHandoff(UserDefaults& suite, OutsideLinks& links)
    : m_suite(suite), m_links(links)
{
}

std::string CompanionHandoff::companionURL() const
{
    return QString::fromStdString(m_links.addresses().companionOpen).arg("a", "a").toStdString();
}

bool CompanionHandoff::handOff(const QImage& tile, const std::string& type, const CompanionOptions& options)
{
    if (tile.isNull()) {
        logWarning("No tile to hand to the companion");
        return false;
    }
    const double widthPoints = tile.width() / tile.devicePixelRatio();
    // The factor brings any tile to 500 points wide, or 1024 with iPadPro: a 250-point tile gets
    // factor 2.
    const float factor = static_cast<float>((options.iPadPro ? 1024.0 : 500.0) / widthPoints);
    const QImage scaled = imageWithImage(tile, factor, options.screenScale);
    logDebug("WIDTH %f\n", scaled.width() / scaled.devicePixelRatio());
    logDebug("MORVANE TYPE: %s\n", type.c_str());

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(options.iPhone ? 60 : 90);
    // JPEG has no alpha: the tile goes on white, as a JPEG of it would show.
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, scaled);
    }
    if (!writer.write(flat) || jpeg.isEmpty()) {
        logWarning("Could not encode the tile for the companion: %s", writer.errorString().toUtf8().constData());
        return false;
    }
    m_suite.setString(kTypeKey, type);
    logDebug("WRITING IMAGE TO DISK !!\n");
    m_suite.setData(kImageKey, std::string(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
    // The suite is synchronized before any opening is arranged, so the companion does not start
    // ahead of its data.
    m_suite.synchronize();
    logDebug("WROTE IMAGE TO DISK !!\n");

    const std::string probe = m_links.addresses().companionProbe;
    if (!probe.empty() && UrlOpener::shared().canOpenURL(probe)) {
        logDebug("OPEN THE MORVANE !!\n");
        // The URL is built now and captured by value, because the block runs after this call has
        // returned.
        DispatchQueue::main().asyncAfter(kOpenDelay, [url = companionURL()] {
            UrlOpener::shared().openURL(url);
            logDebug("opened %s\n", url.c_str());
        });
    } else {
        logDebug("CANNOT OPEN MORVANE\n");
        m_links.gotoMorvane(options.iPhone);
    }
    // True means the tile was encoded and passed to the suite, whichever way the opening went.
    return true;
}

} // namespace rodozidi
