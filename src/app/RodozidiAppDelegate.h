// The application delegate: the launch work that must happen before the main
// screen is built (banner, device profile, rating prompt, crash marker) and
// the reactions to the application's life-cycle events.
//
// The crash marker "CrashDetector" says a run is in progress. It is set at
// launch and again on every return to the foreground, and removed when the
// application goes to the background or ends normally, so finding it at
// launch means the previous run died in the foreground.
#pragma once

#include "app/ApplicationStateRelay.h"
#include "app/DeviceProfile.h"

#include <string>

namespace rodozidi {

class RatingPrompt;
class UserDefaults;

// What the delegate reaches through the main view controller. The calls are
// made in the order the hooks need them.
class AppDelegateRoot {
public:
    virtual ~AppDelegateRoot() = default;
    // The paint view saves the drawing's group file and thumbnail when it
    // has something to save.
    virtual void createThmb() = 0;
    // The paint engine's graphics state after sleep, then the stroke preview's.
    virtual void recoverPaintViewFromSleep() = 0;
    virtual void recoverStrokePreviewFromSleep() = 0;
};

class RodozidiAppDelegate final : public ApplicationLifecycle {
public:
    static constexpr const char* kCrashMarkerKey = "CrashDetector";
    static constexpr const char* kCrashMarkerValue = "HERE";

    RodozidiAppDelegate(UserDefaults& defaults, DeviceInputs device, RatingPrompt& ratingPrompt,
                        std::string appIdentifier, std::string bundleVersion);

    // The main view controller's side; nullptr (the default) makes the hooks
    // that need it do nothing. Not owned.
    void setRoot(AppDelegateRoot* root) { m_root = root; }

    // application:didFinishLaunchingWithOptions:; always true.
    bool didFinishLaunching();
    // Logs the device data and writes the profile.
    void profile();
    // Derives and writes the fourteen launch flags.
    void deviceCapabilities();
    // Logs when the previous run ended without reaching the background, and
    // sets the marker.
    void checkforCrash();

    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationWillTerminate() override;

    // What the launch found and wrote.
    bool previousRunCrashed() const { return m_previousRunCrashed; }
    const DeviceProfile& deviceProfile() const { return m_profile; }
    const DeviceInputs& device() const { return m_device; }

private:
    void setCrashMarker();
    void clearCrashMarker();

    UserDefaults& m_defaults;
    DeviceInputs m_device;
    RatingPrompt& m_ratingPrompt;
    std::string m_appIdentifier;
    std::string m_bundleVersion;
    AppDelegateRoot* m_root { nullptr };
    DeviceProfile m_profile;
    bool m_previousRunCrashed { false };
};

} // namespace rodozidi
