/*
 * Checks that the haptics slot of PlatformServices starts out with a desktop implementation that
 * logs and records what it is asked to play, and that a scripted double can take its place. Both
 * tests reach the services through the fixture's engine. The second ends by clearing the slot,
 * which has to bring the desktop implementation back.
 */
#include "engine/core/ScopedLogCapture.h"
#include "engine/services/DesktopHapticsService.h"
#include "engine/services/FakeHapticsService.h"
#include "engine/services/PlatformServices.h"
#include "engine/testing/EngineTest.h"

#include <stdexcept>

namespace {

using namespace engine;

class HapticsServiceTest : public engine::testing::EngineTest {};

TEST_F(HapticsServiceTest, DesktopStandInLogsAndRecordsWhatThePhoneWouldPlay) {
    PlatformServices& services = PlatformServices::Of(engine());
    EXPECT_EQ(&services, PlatformServices::Current());
    // The cast gives null for another implementation, so the assertion has to come before the
    // first use.
    auto* desktop = dynamic_cast<DesktopHapticsService*>(&services.haptics());
    ASSERT_NE(desktop, nullptr) << "the desktop stand-in is the default";
    desktop->PlayPreset(HapticPreset::HeavyImpact);
    desktop->PlayConstant(0.5f, 0.25f, 0.2f);
    ASSERT_EQ(desktop->played().size(), 2u);
    EXPECT_EQ(desktop->played()[0].preset, HapticPreset::HeavyImpact);
    EXPECT_FALSE(desktop->played()[1].isPreset);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "[Haptics] preset HeavyImpact"));
    EXPECT_TRUE(
        log().Contains(LogLevel::Info, "[Haptics] constant amplitude 0.50 frequency 0.25 for 0.20 s"));
}

TEST_F(HapticsServiceTest, DoubleCanBeSwappedInAndScriptedToFail) {
    auto fake = std::make_unique<FakeHapticsService>();
    // Taken before the move, after which the services own the double; not to be used once
    // SetHaptics replaces it.
    FakeHapticsService* raw = fake.get();
    PlatformServices::Of(engine()).SetHaptics(std::move(fake));
    raw->onPlay = [](const HapticRecord& r) {
        if (r.preset == HapticPreset::Failure)
            throw std::runtime_error("motor busy");
    };
    PlatformServices::Current()->haptics().PlayPreset(HapticPreset::Selection);
    EXPECT_THROW(PlatformServices::Current()->haptics().PlayPreset(HapticPreset::Failure),
                 std::runtime_error);
    EXPECT_EQ(raw->CountOf(HapticPreset::Selection), 1);
    // The play that threw is recorded as well.
    EXPECT_EQ(raw->played().size(), 2u);
    PlatformServices::Of(engine()).SetHaptics(nullptr);
    EXPECT_NE(dynamic_cast<DesktopHapticsService*>(&PlatformServices::Of(engine()).haptics()), nullptr);
}

} // namespace
