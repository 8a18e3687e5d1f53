/*
 * Keeps drawings as numbered file sets in one folder, where the files themselves are the only
 * record of how many there are. New drawings go to the number count() returns, the first one
 * without a file, and deleting closes the hole by renaming, so the numbers stay an unbroken run.
 * save() takes the drawing from the current journal files on disk, while importDocument() takes it
 * from its arguments; both end in storeDataToSlot(). The public calls that add or remove a slot
 * publish the count last, once the files have changed.
 */
#include "paint/document/SlotStore.h"

#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

namespace rodozidi {

namespace fs = std::filesystem;

namespace {

// The slot number of a gallery file name, or -1.
int slotOfName(std::string_view name)
{
    static constexpr std::pair<std::string_view, std::string_view> kForms[] = {
        { "Thmb", ".png" }, { "GroupData", ".txt" }, { "Data", ".txt" } };
    for (const auto& [prefix, extension] : kForms) {
        // The "<=" demands at least one character between prefix and extension, so "Data.txt" has
        // no slot number.
        if (name.size() <= prefix.size() + extension.size() || !name.starts_with(prefix) || !name.ends_with(extension))
            continue;
        const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        // Seven digits fit an int, so std::stoi below cannot overflow. A leading zero is refused
        // because path() never writes one: "Data07.txt" would otherwise vouch for slot 7, whose
        // file is "Data7.txt".
        if (digits.size() > 7 || (digits.size() > 1 && digits.front() == '0'))
            continue;
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        return std::stoi(std::string(digits));
    }
    return -1;
}

} // namespace

// The defaults are held by reference and must outlive the store.
SlotStore::SlotStore(UserDefaults& defaults, std::string documentsFolder, SlotStoreOptions options)
    : m_defaults(defaults)
    , m_folder(documentsFolder.empty() ? Paths::documentsFolder() : std::move(documentsFolder))
    , m_options(options)
{
}

std::string SlotStore::path(const char* prefix, int slot, const char* extension) const
{
    return m_folder + "/" + prefix + std::to_string(slot) + extension;
}

std::string SlotStore::thumbnailPath(int slot) const { return path("Thmb", slot, ".png"); }
std::string SlotStore::groupPath(int slot) const { return path("GroupData", slot, ".txt"); }
std::string SlotStore::strokePath(int slot) const { return path("Data", slot, ".txt"); }

int SlotStore::count() const
{
    // The slots that are really there: numbers 0, 1, 2 ... as long as each
    // has a file. A stray file with a large number (or a gap) does not make
    // the gallery believe in slots that have nothing, and the count never
    // grows beyond what the gallery takes.
    std::vector<bool> present(static_cast<std::size_t>(kCountLimit), false);
    // The error code keeps a missing or unreadable folder from throwing; the loop then ends and
    // the slots found so far count.
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int slot = slotOfName(it->path().filename().native());
        if (slot >= 0 && slot < kCountLimit)
            present[static_cast<std::size_t>(slot)] = true;
    }
    int n = 0;
    // With files for slots 0, 1 and 3 this stops at 2. One file of the three is enough to make a
    // slot present.
    while (n < kCountLimit && present[static_cast<std::size_t>(n)])
        ++n;
    return n;
}

void SlotStore::publishCount() const { m_defaults.setInteger(kCountKey, count()); }

std::optional<int> SlotStore::save(SlotStorePaint& paint, bool* tooLarge)
{
    if (paint.numbStrokes() == 0)
        return std::nullopt;
    // The count doubles as the new slot's number: with slots 0 to 4 stored it is 5, and writing
    // there extends the run.
    const int n = count();
    if (n >= kSaveLimit)
        return std::nullopt;
    if (!storeToSlot(n, paint, tooLarge))
        return std::nullopt;
    publishCount();
    return n;
}

// Does not publish the count; save() does so afterwards, and another caller that fills a new slot
// has to see to it itself. tooLarge is only ever set to true, so the caller must initialise it to
// false.
bool SlotStore::storeToSlot(int n, SlotStorePaint& paint, bool* tooLarge)
{
    // Must come first: everything below is read back from the files this call rewrites, not from
    // the paint view.
    paint.writeFullData();
    const std::string current = m_folder + "/";
    const QImage thumbnail = readUntrustedPng(current + DocumentJournal::kThumbnailFile);
    // The size is checked before anything is written, so a drawing that is too large leaves slot n
    // as it was.
    AtomicFile::ReadResult read = AtomicFile::readRegular(current + DocumentJournal::kStrokeFile, kMaxDrawingBytes);
    if (read.status == AtomicFile::ReadStatus::TooLarge) {
        logWarning("The drawing is larger than a gallery slot takes (%zu MB); it is not stored", kMaxDrawingBytes >> 20);
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    const std::string strokes = read.status == AtomicFile::ReadStatus::Read ? std::move(read.text) : std::string {};
    const std::string group = AtomicFile::read(current + DocumentJournal::kGroupFile).value_or(std::string {});
    return storeDataToSlot(n, group, strokes, thumbnail);
}

bool SlotStore::storeDataToSlot(int n, const std::string& group, const std::string& strokes, const QImage& thumbnail)
{
    logDebug("%s\n", strokePath(n).c_str());
    logDebug("%s\n", groupPath(n).c_str());
    // Texts first: a slot without its texts is removed again, so no slot
    // number ever points at a drawing that was not stored.
    if (!AtomicFile::write(strokePath(n), strokes) || !AtomicFile::write(groupPath(n), group)) {
        logError("Unable to store slot %d", n);
        std::error_code ec;
        // Either write may be the one that failed, so both paths are removed; with the error code,
        // a file that is not there is no problem.
        fs::remove(strokePath(n), ec);
        fs::remove(groupPath(n), ec);
        return false;
    }
    std::error_code ec;
    // The old picture goes first, so that a null thumbnail or a failed write cannot leave another
    // drawing's picture in this slot. A slot without a thumbnail still counts as stored, hence
    // only a log line below.
    fs::remove(thumbnailPath(n), ec);
    if (!thumbnail.isNull()) {
        const std::string png = pngData(thumbnail);
        if (png.empty() || !AtomicFile::write(thumbnailPath(n), png))
            logError("Unable to write %s", thumbnailPath(n).c_str());
    }
    return true;
}

std::optional<int> SlotStore::storeDataGroup(const std::string& group, const std::string& strokes, const QImage& thumbnail)
{
    const int n = count();
    if (n >= kReceiveLimit)
        return std::nullopt;
    if (!storeDataToSlot(n, group, strokes, thumbnail))
        return std::nullopt;
    publishCount();
    return n;
}

// Example with four slots and n = 1: the files of 1 are removed, 2 is renamed to 1 and 3 to 2, and
// the last round moves nothing. The order must be ascending, because each move needs its target
// number already vacated. A number outside the run is ignored.
void SlotStore::deleteSlot(int n)
{
    const int c = count();
    if (n < 0 || n > c - 1)
        return;
    // Source and target lists are paired by index in the move below, so both have to come from
    // this one order.
    const auto files = [this](int i) {
        return std::array<std::string, 3> { groupPath(i), strokePath(i), thumbnailPath(i) };
    };
    for (int i = n; i <= c - 1; ++i) {
        if (i == n) {
            for (const std::string& p : files(i)) {
                std::error_code ec;
                // A file that was not there returns false without an error, so a slot lacking a
                // thumbnail is not reported.
                if (!fs::remove(p, ec) && ec)
                    logError("Unable to delete file: %s", ec.message().c_str());
            }
        }
        if (i < c - 1) {
            const auto from = files(i + 1), to = files(i);
            for (std::size_t k = 0; k < from.size(); ++k) {
                std::error_code ec;
                if (!fs::exists(from[k], ec)) {
                    // A file the later slot never had must not survive from this one.
                    fs::remove(to[k], ec);
                    continue;
                }
                fs::rename(from[k], to[k], ec);
                if (ec)
                    logError("Unable to move file: %s", ec.message().c_str());
            }
        }
    }
    publishCount();
}

SlotStore::Texts SlotStore::slotTexts(int n) const
{
    return { AtomicFile::read(groupPath(n)).value_or(std::string {}),
             AtomicFile::read(strokePath(n)).value_or(std::string {}) };
}

QImage SlotStore::imageFromSlot(int n) const
{
    std::string why;
    QImage image = readUntrustedPng(thumbnailPath(n), {}, &why);
    // A missing thumbnail is normal, as slots may be stored without one; only a file that exists
    // but cannot be shown is worth a warning.
    if (image.isNull() && why != "missing")
        logWarning("The thumbnail of gallery slot %d is not shown: %s", n, why.c_str());
    return image;
}

QImage SlotStore::crop(const QImage& image, const Rect& rect)
{
    const QRect r(static_cast<int>(std::lround(rect.minX())), static_cast<int>(std::lround(rect.minY())),
                  static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
    // Clipping to the image keeps the copy from being padded with blank pixels where the rectangle
    // reaches beyond the edge.
    return image.copy(r.intersected(image.rect()));
}

QImage SlotStore::thmbFromImage(const QImage& image) const
{
    if (image.isNull())
        return {};
    const double w = image.width(), h = image.height();
    Rect cut;
    // The cut starts at the top left corner. Off the phone, 1000 x 900 is too tall for 4:3 and is
    // cut to 1000 x 750, while 1600 x 900 is too wide and is cut to 1200 x 900.
    if (m_options.phone) {
        const double s = std::min(w, h);
        cut = Rect(0, 0, s, s);
    } else if (w / 4 * 3 < h) {
        cut = Rect(0, 0, w, w / 4 * 3);
    } else {
        cut = Rect(0, 0, h / 3 * 4, h);
    }
    const QImage part = crop(image, cut).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (part.isNull() || part.width() == 0)
        return {};
    // For a 1200 x 900 cut the factor is 0.5; at a screen scale of 2 the result has 1200 x 900
    // pixels, and the pixel ratio set below makes it 600 x 450 points.
    const double factor = kThumbnailWidth / part.width();
    const double scale = m_options.screenScale > 0 ? m_options.screenScale : 1.0;
    const int pw = static_cast<int>(std::lround(part.width() * factor * scale));
    // At least one row, since scaling to a height of zero would give a null image.
    const int ph = std::max(1, static_cast<int>(std::lround(part.height() * factor * scale)));
    QImage scaled = part.scaled(pw, ph, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(scale);
    return scaled;
}

SlotStore::Import SlotStore::importDocument(const std::string& group, const std::string& strokes,
                                            std::string_view thumbnailText)
{
    return importDocument(group, strokes, stringToUIImage(thumbnailText));
}

// The two results are independent: a null picture still stores the texts, and a full gallery or
// failed write leaves the slot empty but returns the thumbnail.
SlotStore::Import SlotStore::importDocument(const std::string& group, const std::string& strokes, const QImage& picture)
{
    Import result;
    result.thumbnail = thmbFromImage(picture);
    result.slot = storeDataGroup(group, strokes, result.thumbnail);
    return result;
}

} // namespace rodozidi
