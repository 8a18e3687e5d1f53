// The store-rating prompt. On this platform there is no store to rate in: the
// prompt keeps its settings and counts what it is told, and never shows.
#pragma once

#include <string>

namespace rodozidi {

class ViewController;

struct RatingPromptSettings {
    std::string appIdentifier;
    double daysUntilPrompt { 2.0 };
    int usesUntilPrompt { 3 };
    int significantEventsUntilPrompt { -1 };
    double timeBeforeReminding { 4.0 };
    bool debug { false };
};

class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;

    virtual void configure(const RatingPromptSettings& settings) { m_settings = settings; }
    virtual void appLaunched(bool /*canPromptForRating*/) { ++m_launches; }
    virtual void appEnteredForeground(bool /*canPromptForRating*/) { ++m_foregroundReturns; }
    virtual void userDidSignificantEvent(bool /*canPromptForRating*/) { ++m_significantEvents; }
    // Not owned; the controller that would present the prompt.
    void setPresentingViewController(ViewController* controller) { m_presenter = controller; }

    const RatingPromptSettings& settings() const { return m_settings; }
    int launches() const { return m_launches; }
    int foregroundReturns() const { return m_foregroundReturns; }
    int significantEvents() const { return m_significantEvents; }
    ViewController* presentingViewController() const { return m_presenter; }

private:
    RatingPromptSettings m_settings;
    int m_launches { 0 };
    int m_foregroundReturns { 0 };
    int m_significantEvents { 0 };
    ViewController* m_presenter { nullptr };
};

} // namespace rodozidi
