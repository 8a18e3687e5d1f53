/*
 * Drives the receiver of opened files and checks what it reports, stores and leaves on disk. Most
 * tests build a ReceiveEnv: put() writes the user's original, receiveFile() checks a copy in the
 * Inbox, and the report, the listener's lists, the slot store and the Inbox are compared
 * afterwards. The listener plays the card: it adds an offered document by itself unless its add
 * flag is false, in which case the test answers through settle() or discard(). The Inbox copy goes
 * once its document is stored, discarded or refused as unusable, and stays while unanswered or
 * while the gallery is full.
 */
#include "ReceiveTestKit.h"

#include "paint/document/Base64.h"

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

using namespace rodozidi;
using namespace rodozidi::test;

namespace fs = std::filesystem;

namespace {

// A missing description and a description without a drawing are different inputs, so nullopt takes
// the path that writes no metadata; the table expects NoDrawing for both.
std::string pngWithDescription(const std::optional<std::string>& description)
{
    QImage picture = smallPicture(QColor(10, 200, 40));
    if (!description)
        return pngData(picture);
    return addMetaDataFull(picture, *description);
}

// One row of the table. The last two fields are read for offered rows alone, since the loop leaves
// refused rows before it looks at slots; their false there checks nothing.
struct ReceiveCase {
    const char* what;
    // Expected back unchanged as the document's fileName, so a new offered row needs a name the
    // receiver does not alter.
    std::string name;
    std::string bytes;
    ReceiveOutcome outcome;
    RefusalReason reason;
    // For an import: the texts stored, and whether a thumbnail was.
    bool drawingTexts;
    // Checked in two places: the image of the stored slot and the thumbnail handed to the
    // listener.
    bool thumbnail;
};

} // namespace

// Content decides, not the name: an exchange text called text.png is offered as a text. The text
// needs three separators after prefix, strokes and group, though the thumbnail behind the last may
// be empty: "Wendelo|s|g|" is offered, "Wendelo|s|g" is Incomplete. The prefix is case-sensitive.
TEST(DocumentReceiver, ReceivingTable)
{
    const std::string strokes = goldenText("strokes.txt"), group = goldenText("group_plane.txt");
    // In a PNG the drawing follows the descriptor: "P4m;0" alone counts as no drawing, while
    // "P4m;0|strokes|group" is one.
    const std::string drawingInPng = "P4m;0|" + strokes + "|" + group;
    const ReceiveCase cases[] = {
        { "an exchange file", "drawing.qila", exchangeFileText(), ReceiveOutcome::Offered, RefusalReason::None, true,
          true },
        { "more than four fields: the rest is ignored", "extra.qila", exchangeFileText() + "|later", ReceiveOutcome::Offered,
          RefusalReason::None, true, true },
        { "an exchange text without thumbnail", "bare.qila", "Wendelo|" + strokes + "|" + group + "|",
          ReceiveOutcome::Offered, RefusalReason::None, true, false },
        { "lower-case prefix", "lower.qila", "wendelo|" + strokes + "|" + group + "|", ReceiveOutcome::Refused,
          RefusalReason::NotADocument, false, false },
        { "capital .PNG, as cameras and desktops write it", "picture.PNG", pngWithDescription(drawingInPng),
          ReceiveOutcome::Offered, RefusalReason::None, true, true },
        { "PNG without description: no drawing, refused at once", "photo.png", pngWithDescription(std::nullopt),
          ReceiveOutcome::Refused, RefusalReason::NoDrawing, false, false },
        { "PNG whose description carries a drawing", "shared.png", pngWithDescription(drawingInPng),
          ReceiveOutcome::Offered, RefusalReason::None, true, true },
        { "PNG with the bare descriptor of our own exports", "export.png", pngWithDescription("P4m;0"),
          ReceiveOutcome::Refused, RefusalReason::NoDrawing, false, false },
        { "PNG whose drawing is damaged", "broken.png", pngWithDescription("P4m;0|nonsense|Group!99\n"),
          ReceiveOutcome::Refused, RefusalReason::DamagedDrawing, false, false },
        { "bare journal", "currentData.txt", strokes, ReceiveOutcome::Refused, RefusalReason::Incomplete, false, false },
        { "short text", "short.qila", "Wendelo|" + strokes + "|" + group, ReceiveOutcome::Refused,
          RefusalReason::Incomplete, false, false },
        { "an exchange text named *.png is read once, as a text", "text.png", exchangeFileText(),
          ReceiveOutcome::Offered, RefusalReason::None, true, true },
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture quiet;
        // A new environment per row, so the counts of 0 or 1 and the use of slot 0 hold whatever
        // the earlier rows stored.
        ReceiveEnv env;
        const std::string path = env.put(c.name, c.bytes);
        const ReceiveReport report = env.receiver.receiveFile(path);
        EXPECT_EQ(report.outcome, c.outcome) << report.detail;
        EXPECT_EQ(report.reason, c.reason) << report.detail;
        EXPECT_EQ(AtomicFile::read(path), c.bytes) << "the user's original is untouched";
        EXPECT_TRUE(env.inboxEntries().empty()) << "the Inbox copy is gone";
        // A refusal must reach the listener exactly once and leave the store empty. The row ends
        // here because the checks below read slot 0, which does not exist.
        if (c.outcome != ReceiveOutcome::Offered) {
            EXPECT_EQ(env.store.count(), 0);
            ASSERT_EQ(env.listener.refused.size(), 1u);
            EXPECT_TRUE(env.listener.imported.empty());
            continue;
        }
        ASSERT_EQ(env.store.count(), 1) << "stored exactly once";
        // The stored-files count in the defaults has to move in step with the store.
        EXPECT_EQ(env.defaults.integerForKey("storedFiles"), 1);
        // The texts must match the golden files byte for byte, which also shows that the fifth
        // field "later" of extra.qila is not appended to the group text.
        const SlotStore::Texts texts = env.store.slotTexts(0);
        EXPECT_EQ(texts.strokes, c.drawingTexts ? strokes : "");
        EXPECT_EQ(texts.group, c.drawingTexts ? group : "");
        EXPECT_EQ(!env.store.imageFromSlot(0).isNull(), c.thumbnail);
        // Stops the row before the list is indexed. The listener's imported, slots and thumbnails
        // lists run in parallel, so index 0 means the same document in all three.
        ASSERT_EQ(env.listener.imported.size(), 1u);
        const ReceivedFile& doc = env.listener.imported[0];
        EXPECT_EQ(env.listener.slots.at(0), 0);
        EXPECT_EQ(doc.fileName, c.name);
        EXPECT_EQ(env.listener.thumbnails.at(0).isNull(), !c.thumbnail);
        EXPECT_TRUE(env.listener.refused.empty());
    }
}

// Follows one blue picture through the exchange text and compares it without tolerance, both in
// the document and as the listener's thumbnail.
TEST(DocumentReceiver, TheImportedThumbnailIsTheSentPicture)
{
    LogCapture quiet;
    ReceiveEnv env;
    env.receiver.receiveFile(env.put("a.qila", exchangeFileText(smallPicture(QColor(0, 0, 255)))));
    ASSERT_EQ(env.listener.imported.size(), 1u);
    const ReceivedFile& doc = env.listener.imported[0];
    EXPECT_EQ(doc.form, ReceivedFile::Form::ExchangeText);
    EXPECT_EQ(doc.picture.size(), QSize(40, 30));
    EXPECT_EQ(doc.picture.pixelColor(5, 5), QColor(0, 0, 255));
    ASSERT_EQ(env.listener.thumbnails.size(), 1u);
    EXPECT_EQ(env.listener.thumbnails[0].pixelColor(5, 5), QColor(0, 0, 255));
}

// The receiver only checks and offers: nothing is stored until the card's
// Add, and the Inbox copy waits for the card's answer.
TEST(DocumentReceiver, TheCardIsTheOneThatStores)
{
    LogCapture quiet;
    ReceiveEnv env;
    // Leaves the document unanswered, so the test can give the card's answers itself.
    env.listener.add = false;
    const ReceiveReport offered = env.receiver.receiveFile(env.put("wait.qila", exchangeFileText()));
    ASSERT_EQ(offered.outcome, ReceiveOutcome::Offered);
    EXPECT_EQ(env.store.count(), 0) << "nothing stored before Add";
    EXPECT_EQ(env.inboxEntries(), std::vector<std::string> { "wait.qila" }) << "discarded or pending: kept";

    // The gallery filled up before Add: not stored, kept, reported.
    env.fillGallery();
    // The second argument is the slot the card stored to, and nullopt means it found none. The
    // same document can be settled again afterwards, because this answer keeps its Inbox copy; the
    // 3 further down is simply told to settle(), not taken from a store call.
    env.receiver.settle(*offered.document, std::nullopt);
    ASSERT_EQ(env.listener.refused.size(), 1u);
    EXPECT_EQ(env.listener.refused[0].outcome, ReceiveOutcome::GalleryFull);
    EXPECT_EQ(env.inboxEntries(), std::vector<std::string> { "wait.qila" });

    // Stored: the Inbox copy goes.
    env.receiver.settle(*offered.document, 3);
    EXPECT_TRUE(env.inboxEntries().empty());
}

TEST(DocumentReceiver, AcceptingDeletesOnlyTheAcceptedFileAndNeverFollowsLinks)
{
    LogCapture quiet;
    ReceiveEnv env;
    // Nothing has been received yet, so the folder is made here before files are placed in it by
    // hand.
    fs::create_directories(env.receiver.inboxFolder());
    const std::string waiting = env.receiver.inboxFolder() + "/waiting.qila";
    // Written straight into the Inbox, past receiveFile(), to stand for a file left there earlier.
    ASSERT_TRUE(AtomicFile::write(waiting, exchangeFileText()));
    const std::string precious = env.put("precious.txt", "keep me");
    const std::string link = env.receiver.inboxFolder() + "/link.qila";
    // The target lies outside the Inbox: following the link while reading or deleting would touch
    // the user's own file.
    fs::create_symlink(precious, link);

    EXPECT_EQ(env.receiver.receiveFile(env.put("new.qila", exchangeFileText())).outcome, ReceiveOutcome::Offered);
    auto entries = env.inboxEntries();
    // Sorted so the comparison does not depend on the order in which the folder is listed.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string> { "link.qila", "waiting.qila" }));

    // Opened from the Inbox, a link is refused and only the link goes.
    const ReceiveReport viaLink = env.receiver.openInboxFile(link);
    EXPECT_EQ(viaLink.reason, RefusalReason::NotPlainFile);
    // symlink_status looks at the link itself. A plain exists() follows it, and would also answer
    // false for a link left dangling after its target was wrongly deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(AtomicFile::read(precious), "keep me");

    // The file that was waiting is imported when it is opened.
    EXPECT_EQ(env.receiver.openInboxFile(waiting).outcome, ReceiveOutcome::Offered);
    // Two slots: new.qila from the first call and waiting.qila from the last.
    EXPECT_EQ(env.store.count(), 2);
    EXPECT_TRUE(env.inboxEntries().empty());
}

// Uses one good and one bad file, because accepting and refusing both delete when the file lies in
// the Inbox; the location has to protect the original on both paths.
TEST(DocumentReceiver, OpeningAFileOutsideTheInboxNeverRemovesIt)
{
    LogCapture quiet;
    ReceiveEnv env;
    const std::string mine = env.put("mine.qila", exchangeFileText());
    const std::string junk = env.put("junk.qila", "nothing");
    EXPECT_EQ(env.receiver.openInboxFile(mine).outcome, ReceiveOutcome::Offered);
    EXPECT_EQ(env.receiver.openInboxFile(junk).outcome, ReceiveOutcome::Refused);
    EXPECT_EQ(AtomicFile::read(mine), exchangeFileText());
    EXPECT_EQ(AtomicFile::read(junk), "nothing");
    EXPECT_TRUE(env.inboxEntries().empty());
}

TEST(DocumentReceiver, AFullGalleryKeepsTheFileAndSaysSo)
{
    LogCapture quiet;
    ReceiveEnv env;
    env.fillGallery();
    // Makes sure the refusal below comes from the limit and not from a partly filled gallery.
    ASSERT_EQ(env.store.count(), SlotStore::kReceiveLimit);
    const ReceiveReport report = env.receiver.receiveFile(env.put("late.qila", exchangeFileText()));
    EXPECT_EQ(report.outcome, ReceiveOutcome::GalleryFull);
    EXPECT_STREQ(report.messageKey(), "ReceiveGalleryFull");
    EXPECT_EQ(env.inboxEntries(), std::vector<std::string> { "late.qila" });
    EXPECT_EQ(env.store.count(), SlotStore::kReceiveLimit);
    ASSERT_EQ(env.listener.refused.size(), 1u);

    // Room again: the kept file is imported from the Inbox.
    env.store.deleteSlot(SlotStore::kReceiveLimit - 1);
    // Opens the kept copy by its Inbox path. With the last slot freed there is room for one, and
    // storing it removes the copy.
    EXPECT_EQ(env.receiver.openInboxFile(env.receiver.inboxFolder() + "/late.qila").outcome, ReceiveOutcome::Offered);
    EXPECT_TRUE(env.inboxEntries().empty());
}

TEST(DocumentReceiver, SizeCapsRefuseBeforeReadingTooMuch)
{
    LogCapture quiet;
    // Two separate caps: the whole file and the encoded thumbnail inside it. Both are set low so
    // that small inputs can cross them.
    ReceiveLimits limits;
    limits.maxFileBytes = 4096;
    limits.maxThumbnailTextBytes = 600;
    ReceiveEnv env(limits);
    // 5000 bytes against a cap of 4096. The text is no document either, so TooLarge rather than
    // NotADocument shows that size is judged first.
    EXPECT_EQ(env.receiver.receiveFile(env.put("big.qila", std::string(5000, 'W'))).reason, RefusalReason::TooLarge);
    // Irregular pixels compress badly, which pushes the encoded thumbnail over 600 bytes while the
    // whole text stays under 4096.
    QImage noisy(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 97 + y * 31) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    const std::string text = exchangeFileText(noisy);
    // A larger text would be refused by the file cap and never reach the thumbnail check.
    ASSERT_LT(text.size(), limits.maxFileBytes);
    EXPECT_EQ(env.receiver.receiveFile(env.put("thumb.qila", text)).reason, RefusalReason::ImageTooLarge);
    EXPECT_EQ(env.store.count(), 0);
}

TEST(DocumentReceiver, SanitisedNames)
{
    // Folders are dropped first, then unsuitable bytes become "_" one by one: the space and the
    // three two-byte umlauts in "Zeichnung äöü.PNG" give 1 + 6 = 7 underscores. A leading dot is
    // replaced too, so ".." becomes "_.". An empty name becomes "received", and an overlong one is
    // shortened before its extension, which costs 4 of kMaxNameLength.
    const std::pair<std::string, std::string> cases[] = {
        { "Wendelo_1700000000.qila", "Wendelo_1700000000.qila" },
        { "/some/folder/My drawing (2).qila", "My_drawing__2_.qila" },
        { "../../etc/passwd", "passwd" },
        { ".hidden.png", "_hidden.png" },
        { "Zeichnung äöü.PNG", "Zeichnung_______.PNG" },
        { "", "received" },
        { "..", "_." },
        { std::string(300, 'a') + ".png", std::string(DocumentReceiver::kMaxNameLength - 4, 'a') + ".png" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DocumentReceiver::sanitisedName(in), out) << in;
}

TEST(DocumentReceiver, TwoFilesOfTheSameNameGetTwoInboxNames)
{
    LogCapture quiet;
    ReceiveEnv env;
    // With a full gallery both copies stay in the Inbox, which is what makes their names collide.
    env.fillGallery();
    env.receiver.receiveFile(env.put("same.qila", exchangeFileText()));
    env.receiver.receiveFile(env.put("same.qila", exchangeFileText()));
    auto entries = env.inboxEntries();
    std::sort(entries.begin(), entries.end());
    // The number goes before the extension. "same-2.qila" sorts first because "-" comes before "."
    // in character order.
    EXPECT_EQ(entries, (std::vector<std::string> { "same-2.qila", "same.qila" }));
}

// drawingProblem() takes the group first and the strokes second, the reverse of their order in an
// exchange text. A true result means the drawing is refused.
TEST(DocumentReceiver, DrawingChecksUseTheDocumentReader)
{
    const std::string strokes = goldenText("strokes.txt"), group = goldenText("group_plane.txt");
    EXPECT_FALSE(DocumentReceiver::drawingProblem(group, strokes));
    EXPECT_FALSE(DocumentReceiver::drawingProblem(group, "WendeloData:\n")) << "an empty drawing";
    EXPECT_FALSE(DocumentReceiver::drawingProblem(group, "WendeloData:\nStroke!0\nstrokeData!1&2\nUndo!\n"))
        << "a stroke taken back";
    // The strokes lack the "WendeloData:" header line; the cases after it have an empty group, a
    // group the reader rejects, and coordinates that are not numbers.
    EXPECT_TRUE(DocumentReceiver::drawingProblem(group, "Stroke!0\n"));
    EXPECT_TRUE(DocumentReceiver::drawingProblem("", strokes));
    EXPECT_TRUE(DocumentReceiver::drawingProblem("Group!17\n", strokes));
    EXPECT_TRUE(DocumentReceiver::drawingProblem(group, "WendeloData:\nstrokeData!x&y\n"));
}

// Untrusted pictures and texts: what is stored is what the reader keeps.
TEST(DocumentReceiver, ReceivedTextsAreStoredAsTheyWereShown)
{
    LogCapture quiet;
    ReceiveEnv env;
    const std::string strokes = goldenText("strokes.txt");
    // Guarantees that pop_back() below removes the line feed and not a character of the last
    // stroke.
    ASSERT_EQ(strokes.back(), '\n');
    std::string torn = strokes;
    torn.pop_back();
    // The stroke text lacks its last line feed: stored with it, so the last
    // stroke is not taken for a torn append when the slot is opened.
    env.receiver.receiveFile(env.put("torn.qila", "Wendelo|" + torn + "|" + goldenText("group_plane.txt") + "|"));
    ASSERT_EQ(env.store.count(), 1);
    EXPECT_EQ(env.store.slotTexts(0).strokes, strokes);

    // A thumbnail in another format than PNG (a vector image) is never decoded:
    // the drawing comes without a picture.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"4000\">"
                            "<rect width=\"4000\" height=\"4000\" fill=\"red\"/></svg>";
    // The image is properly encoded and sits in the fourth field, so its format alone is the
    // reason it is left out; the drawing is still offered.
    const ReceiveReport vector = env.receiver.receiveFile(
        env.put("vector.qila", "Wendelo|" + strokes + "|" + goldenText("group_plane.txt") + "|" + Base64::encodeLines(svg)));
    EXPECT_EQ(vector.outcome, ReceiveOutcome::Offered) << vector.detail;
    ASSERT_EQ(env.listener.imported.size(), 2u);
    EXPECT_TRUE(env.listener.imported[1].picture.isNull());
}

TEST(DocumentReceiver, DiscardedCopiesGoAndUnansweredOnesWaitForTheNextStart)
{
    LogCapture quiet;
    ReceiveEnv env;
    env.listener.add = false;
    const ReceiveReport first = env.receiver.receiveFile(env.put("first.qila", exchangeFileText()));
    const ReceiveReport second = env.receiver.receiveFile(env.put("second.qila", exchangeFileText()));
    ASSERT_TRUE(first.document && second.document);
    // The program ends with both unanswered: both wait, oldest first.
    std::filesystem::last_write_time(first.document->inboxPath,
        std::filesystem::last_write_time(second.document->inboxPath) - std::chrono::seconds(5));
    // The copies were made moments apart, so their times are set five seconds apart above to give
    // the oldest-first order something definite to sort by.
    const std::vector<std::string> waiting = env.receiver.waitingFiles();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0], first.document->inboxPath);
    EXPECT_EQ(waiting[1], second.document->inboxPath);
    env.receiver.discard(*first.document);
    EXPECT_EQ(env.inboxEntries(), std::vector<std::string> { "second.qila" });
    EXPECT_TRUE(std::filesystem::exists(env.outside.file("first.qila"))) << "the user's original stays";
    // A discarded file from outside the Inbox is never removed.
    ReceivedFile outsider = *second.document;
    // A copy of the second document whose path now names the user's original, to show that
    // discard() checks where the file lies and does not trust the document.
    outsider.inboxPath = env.outside.file("second.qila");
    env.receiver.discard(outsider);
    EXPECT_TRUE(std::filesystem::exists(outsider.inboxPath));
}
