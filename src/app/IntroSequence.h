// The start-up sequence: the splash fades, the pen panel slides in, and
// only then (2.5 s after the start) the paint view takes touches and the
// current drawing is opened; an empty drawing gets three welcome texts.
#pragma once

#include <array>
#include <functional>
#include <memory>

namespace rodozidi {

class RodozidiViewController;
class View;

class IntroSequence {
public:
    // `adjustUI` runs at the end of the slide on tablets; `openDrawing` is
    // initStorageFile (true: a new drawing, false: the recovery offer shows).
    IntroSequence(RodozidiViewController& controller, std::function<void()> adjustUI,
                  std::function<bool()> openDrawing);

    void introSequence();
    void moveControls();

    // While they live: the splash, then the three texts and the tip icon.
    std::weak_ptr<View> splash() const { return m_splash; }
    const std::array<std::weak_ptr<View>, 4>& welcome() const { return m_welcome; }
    bool finished() const { return m_finished; }

    // The book is opening: the welcome texts stand on the main screen, over
    // everything, so they go for good.
    void bookOpened();

private:
    void slideEnded(const std::array<std::shared_ptr<View>, 4>& views);
    void welcomeSequence(const std::array<std::shared_ptr<View>, 4>& views);
    bool bookIsOpen() const;
    void removeWelcome();

    RodozidiViewController& m_c;
    std::function<void()> m_adjustUI;
    std::function<bool()> m_openDrawing;
    std::weak_ptr<View> m_splash;
    std::array<std::weak_ptr<View>, 4> m_welcome;
    bool m_finished { false };
};

} // namespace rodozidi
