// The offer at start to bring back the drawing the journal still holds: a
// small dialog with its thumbnail, a heading, Yes and No. Input stays
// blocked and redraw requests are refused until it is answered; the journal
// files stay as they were found until then. Yes loads and replays the
// drawing and rewrites the files from it; No starts a new document. The
// first answer wins: a second press, or the other button during the fade,
// does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class Button;
class PaintDocumentStore;
class View;

class RecoveryOffer {
public:
    explicit RecoveryOffer(PaintDocumentStore& store);
    ~RecoveryOffer();
    RecoveryOffer(const RecoveryOffer&) = delete;
    RecoveryOffer& operator=(const RecoveryOffer&) = delete;

    void requestForRecover();
    // Yes and No.
    void doRecover();
    void dontRecover();

    // The dialog is shown and not answered yet.
    bool isOpen() const { return m_dialog && !m_answered; }
    const std::shared_ptr<View>& fileDialog() const { return m_dialog; }
    const std::shared_ptr<Button>& but1() const { return m_yes; }
    const std::shared_ptr<Button>& but2() const { return m_no; }

    // The dialog's button: a 180 x 60 container at (x, y) in the parent with
    // the light and dark button images and the title over them.
    static std::shared_ptr<Button> createButton(const std::string& title, int x, int y, View& parent);

private:
    struct Layout;
    void reconstructDialog();
    void reconstructDialogIPhone();
    void buildDialog(const Layout& layout, View& parent);
    // The first answer closes the offer; false for any later one.
    bool takeAnswer();
    // Fades the dialog out, then lets it go and runs `then`.
    void fadeOut(std::function<void()> then);
    void loadFoundDrawing();

    PaintDocumentStore& m_store;
    std::shared_ptr<View> m_dialog;
    std::shared_ptr<Button> m_yes;
    std::shared_ptr<Button> m_no;
    bool m_answered { false };
    std::shared_ptr<RecoveryOffer*> m_alive;
};

} // namespace rodozidi
