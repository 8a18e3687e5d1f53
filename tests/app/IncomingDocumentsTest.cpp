// Documents from other programs on the running main screen: a later launch
// hands its path to the running program, a checked drawing shows the import
// card whose Add stores it once, a damaged file shows a message and stores
// nothing.
#include "MainScreenFixture.h"

#include "app/IncomingDocuments.h"
#include "export/InstanceChannel.h"
#include "export/ReceiveMessages.h"
#include "paint/gallery/ImportCard.h"
#include "platform/AlertController.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "paint/document/AtomicFile.h"

#include <QCoreApplication>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <future>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

// The third of the bar-separated fields in the drawings that are expected to get a card.
const std::string kGroup = "StorageVersion!4\nGroup!15\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!-1\n";

// Runs the later launch's sender on its own thread while this thread serves the events.
bool sendWhileServing(const std::vector<std::string>& paths, const std::string& name)
{
    // Sending from this thread would block the event loop that the listening program needs to
    // receive the paths. The captured references stay valid because the function does not return
    // before the sender is done.
    auto sent = std::async(std::launch::async, [&] { return InstanceChannel::sendToRunning(paths, name, 3000); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // The sender can finish before its last events are handled here, so one more round delivers
    // them.
    QCoreApplication::processEvents();
    return sent.get();
}

// The tests compare storedSlots() before and after an answer, so they hold whatever the count was
// at launch. Files made by put() lie in a folder of their own, which keeps the sender's file apart
// from the copy that inbox() lists.
class IncomingDocumentsTest : public MainScreenTest {
protected:
    std::string put(const std::string& name, const std::string& bytes)
    {
        const std::string path = outside.file(name);
        EXPECT_TRUE(AtomicFile::write(path, bytes));
        return path;
    }
    static long long storedSlots() { return UserDefaults::standard().integerForKey("storedFiles"); }
    static std::vector<std::string> inbox()
    {
        std::vector<std::string> names;
        const fs::path folder = fs::path(Paths::documentsFolder()) / "Inbox";
        // Iterating over a missing folder would throw; an Inbox that does not exist yet counts as
        // empty.
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        return names;
    }

    DocumentTempFolder outside;
};

TEST_F(IncomingDocumentsTest, ALaterLaunchsPathShowsTheCardAndAddStoresOneSlot)
{
    AppLauncher& a = launchAndSettle();
    advance(6.5);
    IncomingDocuments& incoming = *a.incoming();
    const std::string channel = outside.file("channel");
    // Listening comes before the send, on a channel named inside this test's own folder.
    ASSERT_TRUE(incoming.listen(channel));
    const std::string drawing = put("from mail.qila", "Wendelo|WendeloData:\n|" + kGroup + "|");
    const long long before = storedSlots();

    ASSERT_TRUE(sendWhileServing({ drawing }, channel));
    advance(ImportCard::kSlideIn + 0.1);
    const std::shared_ptr<ImportCard> card = incoming.lastCard();
    ASSERT_TRUE(card) << "the import card shows";
    EXPECT_TRUE(card->card()->superview());
    EXPECT_EQ(storedSlots(), before) << "nothing stored before Add";
    EXPECT_EQ(inbox().size(), 1u);
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot("main-import-card.png"))));

    card->accept();
    advance(ImportCard::kSlideOut + 0.1);
    EXPECT_EQ(storedSlots(), before + 1) << "one slot";
    EXPECT_TRUE(inbox().empty()) << "the Inbox copy goes once stored";
    EXPECT_TRUE(fs::exists(drawing)) << "the sender's file stays";
    // The test's shared pointer keeps the card alive after it has slid out, so a late second
    // answer can be tried on it.
    card->accept();
    EXPECT_EQ(storedSlots(), before + 1) << "a second answer stores nothing";
}

TEST_F(IncomingDocumentsTest, DiscardStoresNothing)
{
    AppLauncher& a = launchAndSettle();
    const long long before = storedSlots();
    // The path goes straight to the receiver here, without the channel or a second thread.
    a.incoming()->receivePaths({ put("maybe.qila", "Wendelo|WendeloData:\n|" + kGroup + "|") });
    advance(ImportCard::kSlideIn + 0.1);
    ASSERT_TRUE(a.incoming()->lastCard());
    a.incoming()->lastCard()->decline();
    advance(ImportCard::kSlideOut + 0.1);
    EXPECT_EQ(storedSlots(), before);
}

TEST_F(IncomingDocumentsTest, ADamagedFileShowsAMessageAndStoresNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary case passes its length: 8 characters up to the bar and 4 bytes after it make 12.
    // Without it the string would end at the zero byte and hold the first 8 alone.
    const Case cases[] = {
        { "broken.qila", "Wendelo|WendeloData:\n|Group!99\n" },
        { "binary.qila", std::string("Wendelo|\0\1\2\3", 12) },
        { "photo.png", "not a picture at all" },
    };
    AppLauncher& a = launchAndSettle();
    const long long before = storedSlots();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.incoming()->receivePaths({ put(c.name, c.bytes) });
        // The clock is not advanced first, so the message has to be there as soon as receivePaths
        // returns.
        const auto alert = a.incoming()->messages().lastAlert();
        ASSERT_TRUE(alert) << "a message";
        EXPECT_NE(alert->message().find(c.name), std::string::npos) << alert->message();
        EXPECT_FALSE(a.incoming()->lastCard()) << "no card";
        // Closed and given time to go, so that the next file meets a free screen and its alert is
        // not mistaken for this one.
        alert->dismiss(false);
        advance(0.5);
    }
    EXPECT_EQ(storedSlots(), before);
    EXPECT_TRUE(inbox().empty()) << "refused copies go";
}

// Another part's alert (an export's "Saved" confirmation) holds the screen:
// the received drawing's card waits for it, then comes.
TEST_F(IncomingDocumentsTest, ACardWaitsForAnotherAlertOnTheScreen)
{
    AppLauncher& a = launchAndSettle();
    auto saved = AlertController::create("Saved", "rodozidi.png", AlertStyle::Alert);
    saved->addAction({ "OK", AlertActionStyle::Default, {} });
    // Presented without animation, so it already holds the screen when the drawing arrives.
    saved->present(*a.window().rootView(), false);
    ASSERT_TRUE(saved->isPresented());
    a.incoming()->receivePaths({ put("later.qila", "Wendelo|WendeloData:\n|" + kGroup + "|") });
    // A full second beyond the slide-in, so a missing card means it is being held back and is not
    // merely late.
    advance(ImportCard::kSlideIn + 1);
    EXPECT_FALSE(a.incoming()->lastCard()) << "no card over the alert";
    EXPECT_EQ(a.incoming()->waiting(), 1u);
    // Index 0 is the alert's single action, OK. Nothing is received again after it, so the card
    // that follows must come from the waiting entry.
    saved->choose(0);
    advance(ImportCard::kSlideIn + 1);
    ASSERT_TRUE(a.incoming()->lastCard()) << "the card once the alert has gone";
    EXPECT_FALSE(a.incoming()->lastCard()->gone());
}

} // namespace
} // namespace rodozidi::test
