/*
 * Runs the launch work in a fixed order and keeps a persistent marker in step with the
 * application's life cycle. didFinishLaunching logs and stores the device profile, configures the
 * rating prompt before counting the launch, then looks for a marker left by the previous run and
 * sets its own. The background and terminate hooks remove the marker and the foreground hook puts
 * it back. Work on the paint view goes through the root, and is skipped while none is set.
 */
#include "app/RodozidiAppDelegate.h"

#include "platform/RatingPrompt.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <utility>

namespace rodozidi {

namespace {
const char* yesNo(bool value) { return value ? "YES" : "NO"; }
}

// The defaults and the rating prompt are kept as references, so both must outlive the delegate;
// the device data and the strings become its own.
RodozidiAppDelegate::RodozidiAppDelegate(UserDefaults& defaults, DeviceInputs device, RatingPrompt& ratingPrompt,
                                         std::string appIdentifier, std::string bundleVersion)
    : m_defaults(defaults), m_device(std::move(device)), m_ratingPrompt(ratingPrompt),
      m_appIdentifier(std::move(appIdentifier)), m_bundleVersion(std::move(bundleVersion))
{
}

bool RodozidiAppDelegate::didFinishLaunching()
{
    logDebug("*** Starting Wendelo ***");
    profile();
    // What the launcher configured (the review address) stays.
    RatingPromptSettings settings = m_ratingPrompt.settings();
    settings.appIdentifier = m_appIdentifier;
    m_ratingPrompt.configure(settings);
    m_ratingPrompt.appLaunched(true);
    checkforCrash();
    return true;
}

void RodozidiAppDelegate::profile()
{
    logDebug("Device: %s", m_device.deviceName.c_str());
    logDebug("total Mem: %f", m_device.totalMemory);
    logDebug("user Mem: %f", m_device.userMemory);
    logDebug("Retina: %d", m_device.screenScale > 1 ? 1 : 0);
    logDebug("iOS: %f", m_device.systemVersion);
    logDebug("Version: %s", m_bundleVersion.c_str());
    deviceCapabilities();
}

void RodozidiAppDelegate::deviceCapabilities()
{
    // The profile is derived from pixels, not points: a width of 1024 at scale 2 is passed as
    // 2048.
    const auto w = static_cast<float>(m_device.screenWidth * m_device.screenScale);
    const auto h = static_cast<float>(m_device.screenHeight * m_device.screenScale);
    m_profile = DeviceProfile::fromHardware(m_device.identifier, w, h);
    if (m_profile.zoll11)
        logDebug("Z====Z====Z====Z====Z====Z====Z====Z====Z====");
    m_profile.write(m_defaults);
    logDebug("PLATFORM: %s", m_device.identifier.c_str());
    logDebug("highres: %s, tilt: %s ,force: %s", yesNo(m_profile.highres), yesNo(m_profile.tilt),
             yesNo(m_profile.force));
}

void RodozidiAppDelegate::checkforCrash()
{
    // This must be read before setCrashMarker below, which would make every launch look like one
    // after a crash. Only the key's presence counts, not its value.
    m_previousRunCrashed = m_defaults.hasKey(kCrashMarkerKey);
    if (m_previousRunCrashed)
        logWarning("THERE WAS A CRASH: the previous run ended without being closed");
    setCrashMarker();
}

void RodozidiAppDelegate::setCrashMarker()
{
    m_defaults.setString(kCrashMarkerKey, kCrashMarkerValue);
    // On disk now: a run that dies later must leave the marker behind.
    m_defaults.synchronize();
}

void RodozidiAppDelegate::clearCrashMarker()
{
    m_defaults.removeKey(kCrashMarkerKey);
    // Written out at once, as in setCrashMarker: a removal that did not reach the disk would be
    // reported as a crash at the next launch.
    m_defaults.synchronize();
}

void RodozidiAppDelegate::applicationDidEnterBackground()
{
    // The marker goes before the thumbnail is saved, so a run that ends during createThmb is not
    // counted as a crash.
    clearCrashMarker();
    logDebug("***** App Entered Background *****");
    if (m_root)
        m_root->createThmb();
}

void RodozidiAppDelegate::applicationWillEnterForeground()
{
    logDebug("***** App will Enter Foreground *****");
    // Running again: a crash from here on must be found at the next launch.
    setCrashMarker();
    m_ratingPrompt.appEnteredForeground(true);
    if (m_root) {
        // The marker is already back at this point, so a crash while the graphics state is being
        // recovered is noticed at the next launch.
        m_root->recoverPaintViewFromSleep();
        m_root->recoverStrokePreviewFromSleep();
    }
}

void RodozidiAppDelegate::applicationDidBecomeActive() { logDebug("***** App Became Active*****"); }

void RodozidiAppDelegate::applicationWillResignActive() {}

void RodozidiAppDelegate::applicationWillTerminate()
{
    // A desktop program usually quits without going to the background first.
    clearCrashMarker();
}

} // namespace rodozidi
