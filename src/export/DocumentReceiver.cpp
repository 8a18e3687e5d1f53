/*
 * Takes in a drawing file from outside, checks it and offers it to the gallery, or reports why
 * not. receiveFile copies the file into the Inbox folder under a cleaned name and passes the copy
 * to openInboxFile, which reads it, has recognise judge it under a time budget and ends in finish.
 * finish logs each outcome and tells the listener. An offered file stays in the Inbox until settle
 * learns its slot or discard is called; a refused copy is removed, while one that meets a full
 * gallery waits there.
 */
#include "export/DocumentReceiver.h"

#include "paint/document/AtomicFile.h"
#include "paint/document/Base64.h"
#include "paint/document/DocumentReader.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/ExchangeText.h"
#include "paint/document/SlotStore.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/Paths.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rodozidi {

namespace fs = std::filesystem;

namespace {

using Refusal = DocumentReceiver::Refusal;

// With reason None, bytes holds what was read, which may be nothing for an empty file. With any
// other reason bytes is empty and detail says what happened.
struct FileBytes {
    RefusalReason reason { RefusalReason::None };
    std::string detail;
    std::string bytes;
};

// The bytes of a plain file, never through a symbolic link and never
// blocking on a pipe or device.
FileBytes readPlainFile(const std::string& path, std::size_t maxBytes)
{
    FileBytes out;
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link, and
    // O_NONBLOCK lets the open of a pipe without a writer return at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied first because later library calls may change it.
        const int e = errno;
        out.reason = (e == ENOENT || e == ENOTDIR) ? RefusalReason::Missing
            : e == ELOOP                           ? RefusalReason::NotPlainFile
                                                   : RefusalReason::Unreadable;
        out.detail = e == ELOOP ? "a symbolic link" : std::strerror(e);
        return out;
    }
    struct stat st {};
    // Asking the open descriptor, not the path, means the checked file is the one read below even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.reason = RefusalReason::NotPlainFile;
        out.detail = "not a plain file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.reason = RefusalReason::TooLarge;
        out.detail = std::to_string(st.st_size) + " bytes";
    } else {
        out.bytes.resize(static_cast<std::size_t>(st.st_size));
        // For a file of 100 bytes the loop reads until got is 100, then asks for one byte more.
        // Getting 0 there confirms the end; getting 1 means the file has grown.
        std::size_t got = 0;
        char extra;
        for (;;) {
            // One byte past the size tells a file that grew while it was read.
            char* into = got < out.bytes.size() ? out.bytes.data() + got : &extra;
            const std::size_t want = got < out.bytes.size() ? out.bytes.size() - got : 1;
            const ssize_t n = ::read(fd, into, want);
            // A signal interrupted the read before any data came, so the same read is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                out.reason = RefusalReason::Unreadable;
                out.detail = std::strerror(errno);
                break;
            }
            if (n == 0)
                break;
            if (into == &extra) {
                out.reason = RefusalReason::TooLarge;
                out.detail = "the file grew while it was read";
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // A file that shrank ends early; the unused zero bytes are cut off so that only what was
        // read remains.
        out.bytes.resize(got);
    }
    ::close(fd);
    // A failed read may have left part of the file here, and no caller should take it for the
    // whole.
    if (out.reason != RefusalReason::None)
        out.bytes.clear();
    return out;
}

bool validUtf8WithoutNul(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0)
            return false;
        // The lead byte's top bits give the sequence length. A continuation byte in the lead
        // position, or a lead of no known form, gives 0 and is refused, as is a sequence cut off
        // by the end of the text.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size())
            return false;
        // The lead byte keeps its payload bits, and each continuation byte adds six. For C3 A9
        // that is 3, then 3 * 64 + 41 = 233, the code point E9.
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // kMin is indexed by length and refuses overlong forms: C0 80 decodes to 0, below the 0x80
        // that two bytes must reach. Surrogates and values past 10FFFF are not valid characters
        // either.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// The reader's engine side while a received drawing is checked: nothing
// is applied anywhere. The group starts at -1 so a text without a usable
// "Group" line shows.
class CheckingPort final : public DetachedReaderPort {
public:
    GroupHandOff handOff;

    std::vector<float> additionalData() override { return { 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 50 }; }
    GroupHandOff currentHandOff() override
    {
        GroupHandOff h;
        h.group = -1;
        return h;
    }
    // Keeps the group the reader hands over, so that drawingProblem can look at it after the read.
    void setGroupHandOff(const GroupHandOff& h) override { handOff = h; }
};

// For an exchange text only TooLarge refuses the whole file; with Absent or Damaged the drawing is
// kept without a picture.
enum class PictureStatus { Decoded, Absent, Damaged, TooLarge };

struct Picture {
    PictureStatus status { PictureStatus::Absent };
    QImage image;
    std::string why;
};

Picture thumbnailOf(std::string_view base64, const ReceiveLimits& limits)
{
    Picture p;
    // A blank thumbnail field counts as Absent and is not logged as damage.
    if (base64.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return p;
    const std::string bytes = Base64::decode(base64);
    if (bytes.empty()) {
        p.status = PictureStatus::Damaged;
        p.why = "no Base64 picture";
        return p;
    }
    // PNG only, the exchange format's picture format; the size is judged
    // before anything is allocated for the pixels.
    PictureBudget budget;
    // The limit for the Base64 text also serves for the decoded bytes: four characters carry at
    // most three bytes, so a text within the limit decodes to fewer bytes than that.
    budget.maxFileBytes = limits.maxThumbnailTextBytes;
    budget.maxPixels = limits.image.maxPixels;
    budget.allocationLimitMB = limits.image.allocationLimitMB;
    budget.milliseconds = limits.milliseconds;
    QImage image = decodeUntrustedPng(bytes, budget, &p.why);
    if (!image.isNull()) {
        p.status = PictureStatus::Decoded;
        p.image = std::move(image);
    } else {
        // The verdict rests on the wording of the decoder's message. If that wording changes, an
        // oversized picture is reported as Damaged, and recogniseText then keeps the drawing
        // instead of refusing it.
        p.status = p.why.find("larger than allowed") != std::string::npos ? PictureStatus::TooLarge
                                                                          : PictureStatus::Damaged;
    }
    return p;
}

// "*.png" in any case: desktops and cameras write ".PNG" as often.
bool hasPngName(std::string_view name)
{
    if (name.size() < 3)
        return false;
    const std::string_view tail = name.substr(name.size() - 3);
    // The cast is needed because std::tolower is undefined for negative char values, which bytes
    // above 127 can be.
    return std::equal(tail.begin(), tail.end(), "png", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::variant<ReceivedFile, Refusal> recogniseText(std::string_view bytes, const ReceiveLimits& limits)
{
    // recognise sends everything that starts with the bare word here, so a text cut off before its
    // first bar is reported as incomplete and not as a foreign file.
    if (!bytes.starts_with("Wendelo|"))
        return Refusal { RefusalReason::Incomplete, "begins with \"Wendelo\" but not with \"Wendelo|\"" };
    if (!validUtf8WithoutNul(bytes))
        return Refusal { RefusalReason::NotText, "not UTF-8 text" };
    const auto text = ExchangeText::parse(bytes);
    if (!text)
        return Refusal { RefusalReason::Incomplete, "fewer than four fields" };
    // The length is compared before the drawing is parsed and before any Base64 is decoded, so an
    // oversized field costs little.
    if (text->thumbnailText.size() > limits.maxThumbnailTextBytes)
        return Refusal { RefusalReason::ImageTooLarge,
                         "thumbnail text of " + std::to_string(text->thumbnailText.size()) + " bytes" };
    if (auto problem = DocumentReceiver::drawingProblem(text->groupText, text->strokeText))
        return Refusal { RefusalReason::DamagedDrawing, *problem };
    Picture picture = thumbnailOf(text->thumbnailText, limits);
    if (picture.status == PictureStatus::TooLarge)
        return Refusal { RefusalReason::ImageTooLarge, picture.why };
    // A broken thumbnail is only logged: picture.image is null then, and the strokes and group go
    // on without it.
    if (picture.status == PictureStatus::Damaged)
        logWarning("The received thumbnail does not decode (%s); the drawing is kept without it", picture.why.c_str());
    ReceivedFile doc;
    doc.form = ReceivedFile::Form::ExchangeText;
    doc.groupText = text->groupText;
    doc.strokeText = DocumentReceiver::normalisedStrokes(text->strokeText);
    doc.picture = std::move(picture.image);
    return doc;
}

std::variant<ReceivedFile, Refusal> recognisePng(std::string_view bytes, const ReceiveLimits& limits)
{
    std::string why;
    auto png = decodePng(bytes, limits.image, &why);
    if (!png) {
        // Without the PNG signature the file merely has the name and is no document; with it, the
        // file is a PNG that is damaged or too large.
        if (!bytes.starts_with("\x89PNG"))
            return Refusal { RefusalReason::NotADocument, "named *.png but " + why };
        return Refusal { why.find("larger than allowed") != std::string::npos ? RefusalReason::ImageTooLarge
                                                                             : RefusalReason::DamagedImage,
                         why };
    }
    ReceivedFile doc;
    doc.form = ReceivedFile::Form::PngDocument;
    doc.picture = std::move(png->image);
    // descriptor|strokes|group. A picture without them (a photo, or one of
    // our own exports, whose description is the bare descriptor) holds no
    // drawing a gallery slot could open: it is refused at once, with a message.
    const std::string d = png->description.value_or(std::string {});
    // In "d|S|G|x" the bars stand at 1, 3 and 5, so the strokes are "S" and the group is "G".
    // Without a third bar the group runs to the end. The strokes come before the group here.
    const auto bar1 = d.find('|');
    const auto bar2 = bar1 == std::string::npos ? std::string::npos : d.find('|', bar1 + 1);
    if (bar2 == std::string::npos)
        return Refusal { RefusalReason::NoDrawing, png->description ? "the picture's description holds no drawing"
                                                                      : "the picture has no description" };
    const auto bar3 = d.find('|', bar2 + 1);
    doc.strokeText = d.substr(bar1 + 1, bar2 - bar1 - 1);
    doc.groupText = d.substr(bar2 + 1, bar3 == std::string::npos ? std::string::npos : bar3 - bar2 - 1);
    if (!validUtf8WithoutNul(d))
        return Refusal { RefusalReason::NotText, "description is not UTF-8 text" };
    if (auto problem = DocumentReceiver::drawingProblem(doc.groupText, doc.strokeText))
        return Refusal { RefusalReason::DamagedDrawing, *problem };
    doc.strokeText = DocumentReceiver::normalisedStrokes(doc.strokeText);
    return doc;
}

} // namespace

// StoreFailed shares the heading of a refusal; messageKey is where the two differ.
const char* ReceiveReport::titleKey() const
{
    switch (outcome) {
    case ReceiveOutcome::Offered:
        return "ImportMessage1";
    case ReceiveOutcome::GalleryFull:
        return "ReceiveGalleryFullHead";
    case ReceiveOutcome::StoreFailed:
    case ReceiveOutcome::Refused:
        break;
    }
    return "ReceiveRefusedHead";
}

const char* ReceiveReport::messageKey() const
{
    switch (outcome) {
    case ReceiveOutcome::Offered:
        return "ImportMessage2";
    case ReceiveOutcome::GalleryFull:
        return "ReceiveGalleryFull";
    case ReceiveOutcome::StoreFailed:
        return "ReceiveStoreFailed";
    case ReceiveOutcome::Refused:
        break;
    }
    // Reached only for a refused file. None has no text of its own and falls through to the
    // general message with NotADocument.
    switch (reason) {
    case RefusalReason::Missing:
    case RefusalReason::Unreadable:
        return "ReceiveUnreadable";
    case RefusalReason::NotPlainFile:
        return "ReceiveNotPlainFile";
    case RefusalReason::TooLarge:
        return "ReceiveTooLarge";
    case RefusalReason::Incomplete:
        return "ReceiveIncomplete";
    case RefusalReason::DamagedDrawing:
    case RefusalReason::NotText:
        return "ReceiveDamaged";
    case RefusalReason::DamagedImage:
        return "ReceiveDamagedImage";
    case RefusalReason::ImageTooLarge:
        return "ReceiveImageTooLarge";
    case RefusalReason::InboxUnavailable:
        return "ReceiveInboxUnavailable";
    case RefusalReason::NoDrawing:
        return "ReceiveNoDrawing";
    case RefusalReason::None:
    case RefusalReason::NotADocument:
        break;
    }
    return "ReceiveNotADocument";
}

// An empty folder name selects the program's documents folder. The store is held by reference and
// must outlive the receiver.
DocumentReceiver::DocumentReceiver(SlotStore& store, std::string documentsFolder, ReceiveLimits limits)
    : m_store(store)
    , m_folder(documentsFolder.empty() ? Paths::documentsFolder() : std::move(documentsFolder))
    , m_limits(limits)
{
}

std::string DocumentReceiver::inboxFolder() const { return m_folder + "/" + kInboxFolder; }

// Reduces a name from outside to its last path part, made of ASCII letters, digits, dots, hyphens
// and underscores. The result is never empty and never starts with a dot, so it cannot be "." or
// ".." or climb out of the Inbox.
std::string DocumentReceiver::sanitisedName(std::string_view name)
{
    const auto slash = name.find_last_of('/');
    if (slash != std::string_view::npos)
        name = name.substr(slash + 1);
    std::string out;
    // The test works byte by byte, so a letter stored as two UTF-8 bytes becomes two underscores.
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    while (!out.empty() && out.front() == '.')
        out.front() = '_';
    if (out.size() > kMaxNameLength) {
        // Keep a short extension: it decides how the file is read.
        const auto dot = out.find_last_of('.');
        // The extension counts as short up to 10 characters with its dot. The stem is then cut so
        // that both together fit kMaxNameLength; a longer extension is cut with the rest of the
        // name.
        const std::string ext = dot != std::string::npos && out.size() - dot <= 10 ? out.substr(dot) : std::string {};
        out = out.substr(0, kMaxNameLength - ext.size()) + ext;
    }
    // A name such as "." has become "_" by now and would tell the user nothing.
    if (out.empty() || out == "_")
        out = "received";
    return out;
}

// Reads the drawing into throwaway objects and returns the reason it cannot be used, or nothing
// when it can.
std::optional<std::string> DocumentReceiver::drawingProblem(const std::string& group, const std::string& strokes)
{
    const std::string_view header = DocumentWriter::kHeaderLine;
    // The last character of kHeaderLine is left out of the comparison.
    if (!strokes.starts_with(header.substr(0, header.size() - 1)))
        return "the stroke text does not begin with \"WendeloData:\"";
    // Counts the strokes that should remain: two stroke records followed by one "Undo!" leave 1.
    long long records = 0;
    const std::string whole = strokes + "\n";
    for (std::string_view line : DocumentReader::completeLines(whole)) {
        if (line.starts_with("strokeData!"))
            ++records;
        else if (line == "Undo!")
            --records;
    }
    DocumentSettings settings;
    DocumentStrokes list;
    CheckingPort port;
    DocumentReader(settings, list, port).reconstructFromBothFiles(std::string_view(group), strokes);
    if (port.handOff.group < 0)
        return "the group text names no symmetry group";
    // An empty list is wrong only if strokes should remain. A drawing without strokes, or with all
    // of them undone, passes, and one readable stroke is enough.
    if (records > 0 && list.strokes.empty())
        return "none of the strokes can be read";
    return std::nullopt;
}

// Needs nothing from a receiver object, which lets openInboxFile run it on another thread. The
// size is judged first, then the opening bytes, then the name, so an exchange text is accepted
// under any file name.
std::variant<ReceivedFile, Refusal> DocumentReceiver::recognise(const std::string& name, std::string_view bytes,
                                                                    const ReceiveLimits& limits)
{
    if (bytes.size() > limits.maxFileBytes)
        return Refusal { RefusalReason::TooLarge, std::to_string(bytes.size()) + " bytes" };
    // One rule per file: a text is never tried as a PNG as well.
    if (bytes.starts_with("Wendelo"))
        return recogniseText(bytes, limits);
    if (hasPngName(name))
        return recognisePng(bytes, limits);
    return Refusal { RefusalReason::NotADocument, "neither an exchange text nor a *.png picture" };
}

ReceiveReport DocumentReceiver::receiveFile(const std::string& path)
{
    logDebug("\nHEY I'M CALLED FROM OUTSIDE!!!!!!!!!!\n%s\n", path.c_str());
    ReceiveReport report;
    report.fileName = fs::path(path).filename().string();
    FileBytes file = readPlainFile(path, m_limits.maxFileBytes);
    if (file.reason != RefusalReason::None) {
        report.reason = file.reason;
        report.detail = file.detail;
        return finish(std::move(report));
    }
    const std::string inbox = inboxFolder();
    std::error_code ec;
    fs::create_directories(inbox, ec);
    // This check decides, whatever create_directories reported: an Inbox that already exists is
    // fine. symlink_status does not follow links, so a link in the Inbox's place is refused even
    // if it leads to a folder.
    const auto status = fs::symlink_status(inbox, ec);
    if (ec || !fs::is_directory(status)) {
        report.reason = RefusalReason::InboxUnavailable;
        report.detail = inbox + " is not a folder";
        return finish(std::move(report));
    }
    const std::string name = sanitisedName(report.fileName);
    const auto dot = name.find_last_of('.');
    // Splitting at the last dot lets the number go before the extension, which recognise needs at
    // the end to know a PNG.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string {} : name.substr(dot);
    // Tries "tile.png", then "tile-2.png", "tile-3.png" and so on. writeNew answers Exists for a
    // taken name, so an earlier file still waiting is not overwritten.
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = inbox + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + ext);
        const AtomicFile::CreateResult r = AtomicFile::writeNew(candidate, file.bytes);
        if (r == AtomicFile::CreateResult::Exists)
            continue;
        if (r == AtomicFile::CreateResult::Failed)
            break;
        // The candidate lies directly in the Inbox, so openInboxFile does not send it back here.
        // That call also runs finish, so the listener must not be told again.
        ReceiveReport opened = openInboxFile(candidate);
        return opened;
    }
    report.reason = RefusalReason::InboxUnavailable;
    report.detail = std::string("could not copy into ") + inbox + ": " + std::strerror(errno);
    return finish(std::move(report));
}

ReceiveReport DocumentReceiver::openInboxFile(const std::string& inboxPath)
{
    // Only the Inbox's own entries are ever removed: a path from elsewhere is
    // the user's file and is copied in first.
    if (fs::path(inboxPath).lexically_normal().parent_path() != fs::path(inboxFolder()).lexically_normal())
        return receiveFile(inboxPath);
    ReceiveReport report;
    report.fileName = fs::path(inboxPath).filename().string();
    FileBytes file = readPlainFile(inboxPath, m_limits.maxFileBytes);
    // Removes this one entry (a link itself, never what it points at).
    auto removeEntry = [&] {
        std::error_code ec;
        logDebug("FILE: %s\n", report.fileName.c_str());
        // remove returns false without an error when the entry is already gone, and that needs no
        // warning.
        if (!fs::remove(inboxPath, ec) && ec)
            logWarning("Could not remove %s: %s", inboxPath.c_str(), ec.message().c_str());
    };
    if (file.reason != RefusalReason::None) {
        report.reason = file.reason;
        report.detail = file.detail;
        // For a missing file there is nothing to remove; after the other failures the entry goes,
        // so it does not linger in the Inbox.
        if (file.reason != RefusalReason::Missing)
            removeEntry();
        return finish(std::move(report));
    }
    // Checked off this thread within the budget: whatever the file holds,
    // the program keeps answering.
    auto bytes = std::make_shared<const std::string>(std::move(file.bytes));
    // The worker shares ownership of the bytes and the result. If the budget runs out while it is
    // still checking, it writes to memory that is still alive and not to this call's stack.
    auto outcome = std::make_shared<std::optional<std::variant<ReceivedFile, Refusal>>>();
    const ReceiveLimits limits = m_limits;
    const bool inTime = runWithin(m_limits.milliseconds, [bytes, outcome, limits, name = report.fileName] {
        *outcome = recognise(name, *bytes, limits);
    });
    // The result is looked at only when the worker finished in time; otherwise it might be writing
    // it at this moment. A late result is treated as a refusal, and the copy is removed below.
    auto recognised = inTime && *outcome
        ? std::move(**outcome)
        : std::variant<ReceivedFile, Refusal> { Refusal { RefusalReason::DamagedImage,
                                                            "checking it took longer than allowed" } };
    if (auto* refusal = std::get_if<Refusal>(&recognised)) {
        report.reason = refusal->reason;
        report.detail = refusal->detail;
        // Only this program's copy goes; the user's original stays where it was.
        removeEntry();
        return finish(std::move(report));
    }
    ReceivedFile doc = std::move(std::get<ReceivedFile>(recognised));
    doc.fileName = report.fileName;
    doc.inboxPath = inboxPath;
    // A full gallery could not take it from the card: it waits in the Inbox.
    if (m_store.count() >= SlotStore::kReceiveLimit) {
        // This report carries no document; the file stays in the Inbox, where waitingFiles can
        // find it later.
        report.outcome = ReceiveOutcome::GalleryFull;
        report.detail = "the gallery is full";
        return finish(std::move(report));
    }
    report.outcome = ReceiveOutcome::Offered;
    // finish dereferences the document of an offered report, so it must be set before that call.
    report.document = std::move(doc);
    return finish(std::move(report));
}

// An empty text stays empty, and one that already ends in a line feed is returned unchanged.
std::string DocumentReceiver::normalisedStrokes(std::string strokes)
{
    // A stroke text stored without its last line feed would read back as a
    // torn append and lose its last stroke: what the card showed is kept.
    if (!strokes.empty() && strokes.back() != '\n')
        strokes.push_back('\n');
    return strokes;
}

bool DocumentReceiver::ownsInboxPath(const std::string& path) const
{
    // The whole path is normalised before its parent is taken, so "Inbox/../a.png" counts as
    // outside. The comparison works on the text of the paths alone, and entries in subfolders do
    // not match.
    return !path.empty()
        && fs::path(path).lexically_normal().parent_path() == fs::path(inboxFolder()).lexically_normal();
}

void DocumentReceiver::discard(const ReceivedFile& offered)
{
    // The path comes from the caller's record, so it is checked again before anything is deleted.
    if (!ownsInboxPath(offered.inboxPath))
        return;
    logDebug("FILE: %s\n", offered.fileName.c_str());
    std::error_code ec;
    if (!fs::remove(offered.inboxPath, ec) && ec)
        logWarning("Could not remove %s: %s", offered.inboxPath.c_str(), ec.message().c_str());
}

std::vector<std::string> DocumentReceiver::waitingFiles() const
{
    // Oldest first, as they arrived; at most a bounded number per start.
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    // The error_code forms keep the loop from throwing: if the Inbox does not exist, ec is set and
    // the list comes back empty.
    for (fs::directory_iterator it(inboxFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // is_regular_file follows links and would accept a link to a plain file, so links are
        // excluded by a second question.
        if (!it->is_regular_file(kind) || it->is_symlink(kind))
            continue;
        std::error_code when;
        found.emplace_back(it->last_write_time(when), it->path().string());
        if (found.size() >= kMaxWaitingFiles)
            break;
    }
    // Pairs compare by time first and by path second, so files with equal times still come in a
    // fixed order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found)
        paths.push_back(std::move(f.second));
    return paths;
}

// Closes an offer once the gallery has tried to store it: storedSlot is the slot, or empty on
// failure. The Inbox copy is removed only after a slot is known, so a failed store leaves the file
// there for another try.
void DocumentReceiver::settle(const ReceivedFile& offered, std::optional<int> storedSlot)
{
    ReceiveReport report;
    report.fileName = offered.fileName;
    if (!storedSlot) {
        // The count is asked again because the gallery may have filled up since the offer was
        // made.
        const bool full = m_store.count() >= SlotStore::kReceiveLimit;
        report.outcome = full ? ReceiveOutcome::GalleryFull : ReceiveOutcome::StoreFailed;
        report.detail = full ? "the gallery is full" : "the gallery slot could not be written";
        finish(std::move(report));
        return;
    }
    logDebug("Imported %s as gallery slot %d\n", offered.fileName.c_str(), *storedSlot);
    discard(offered);
}

// Each receiving path ends here once, so a file gives one log line and at most one listener call.
// The listener runs before the report is returned to the caller; without a listener only the log
// is written.
ReceiveReport DocumentReceiver::finish(ReceiveReport report)
{
    if (report.outcome == ReceiveOutcome::Offered) {
        logDebug("Offered %s to the gallery\n", report.fileName.c_str());
        if (m_listener)
            m_listener->documentOffered(*report.document);
    } else {
        logWarning("Not imported: %s (%s)", report.fileName.c_str(), report.detail.c_str());
        if (m_listener)
            m_listener->documentNotImported(report);
    }
    return report;
}

} // namespace rodozidi
