// The main view controller's properties as the start-up fills them, and the
// platform hooks it answers.
#include "app/DeviceInputReader.h"
#include "app/RodozidiViewController.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace rodozidi {
namespace {

// Checks a controller straight from its constructor, before any startup or device flags are
// applied.
TEST(RodozidiViewController, StartsWithThePropertiesItsReadersExpect)
{
    RodozidiViewController controller;
    EXPECT_EQ(controller.nibType, 1);
    EXPECT_EQ(controller.eggRodureN, 10);
    // Joined with ||, so a single flag that starts out true fails the check.
    EXPECT_FALSE(controller.reallyEgg() || controller.eggDoubleDense || controller.sphereActive || controller.proActive);
    EXPECT_EQ(controller.dynamicPen(), nullptr);
    EXPECT_EQ(controller.backController(), nullptr);
    EXPECT_TRUE(controller.prefersStatusBarHidden());
    EXPECT_TRUE(controller.shouldAutorotate());
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(orientation));
}

// One controller takes the startup flags, then a phone's device flags, then a tablet's. The order
// matters: the last part relies on the phone's flags still being set when the tablet's arrive.
TEST(RodozidiViewController, TakesTheStartupAndDeviceFlags)
{
    RodozidiViewController controller;
    StartupFlags flags;
    flags.specialAccess = true;
    flags.legacy = true;
    flags.zrq = true;
    flags.eggRodureN = 10;
    controller.applyStartupFlags(flags);
    EXPECT_TRUE(controller.specialAccess && controller.legacy && controller.zrq);
    // These were left untouched in the flags passed in, so they show that setting some flags does
    // not switch on others.
    EXPECT_FALSE(controller.eggs || controller.zorbit || controller.KPX);

    // The profile gets the screen in pixels and the device flags get its height in points: 2436
    // pixels at three per point make the 812 passed below.
    const DeviceProfile phone = DeviceProfile::fromHardware("iPhone10,3", 1125, 2436);
    controller.applyDeviceFlags(StartupDeviceFlags::from("iPhone", 812, phone.faceID), phone);
    EXPECT_TRUE(controller.iPhone && controller.iPhone5 && controller.iPhoneX && controller.iPhoneFaceID);
    EXPECT_TRUE(controller.zoll11);
    EXPECT_FALSE(controller.iPad || controller.iPad1 || controller.noHomeButton || controller.iPadNewAir);

    const DeviceInputs desk = DeviceInputReader::defaults(false);
    const DeviceProfile tablet = DeviceProfile::fromHardware(desk.identifier, 2048, 2732);
    // Applied over the phone's result without a reset. iPhone, iPhoneX and zoll11 were true a
    // moment ago and must now be false, so the call has to overwrite each of them and not merely
    // add to what is set.
    controller.applyDeviceFlags(StartupDeviceFlags::from(desk.modelName, desk.screenHeight, tablet.faceID), tablet);
    EXPECT_TRUE(controller.iPad && controller.noHomeButton);
    EXPECT_FALSE(controller.iPhone || controller.iPhoneX || controller.iPad1 || controller.zoll11);
}

// The outlets are weak references, read through lock(). The local shared pointers keep all three
// controls alive to the end of the test, so an outlet that reads null was cleared by the
// controller and did not just expire.
TEST(RodozidiViewController, UnloadDropsOutletsAndMemoryWarningsOnlyLog)
{
    test::ensureGuiApp();
    test::LogCapture log;
    RodozidiViewController controller;
    auto size = std::make_shared<Slider>();
    auto p6m = std::make_shared<Button>();
    auto glow = std::make_shared<Button>();
    controller.sizeSlider = size;
    controller.p6mSwitch = p6m;
    controller.glowButton = glow;
    controller.didReceiveMemoryWarning();
    EXPECT_EQ(log.count("I Got a Memory Warning!!!"), 1);
    // The warning must leave the outlet in place; only the unload below may drop it.
    EXPECT_EQ(controller.sizeSlider.lock(), size);

    controller.viewDidUnload();
    EXPECT_EQ(controller.sizeSlider.lock(), nullptr);
    EXPECT_EQ(controller.p6mSwitch.lock(), nullptr);
    // Not among the outlets an unload drops.
    EXPECT_EQ(controller.glowButton.lock(), glow);
}

} // namespace
} // namespace rodozidi
