#include "engine/audio/SdlAudioBackend.h"
#include "MixTestClips.h"
#include "engine/audio/DefaultAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace engine;
using namespace engine::testing;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SdlAudioBackendTest, PlaysThroughTheDummyDeviceWhileTheFrameRunsOn) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto backend = SdlAudioBackend::Open(error);
    ASSERT_NE(backend, nullptr) << error;
    ASSERT_GT(backend->SampleRate(), 0);

    MixerVoice v =
        Voice(SineClip(backend->SampleRate(), 440.f, backend->SampleRate() / 10, 0.5f), 1, 1.f, true);
    v.gain = {1.f, 1.f};
    // Frames submit far faster than the device plays; none of them may wait for it.
    for (int frame = 0; frame < 1000; ++frame)
        backend->Submit(std::span(&v, 1), 1.f / 60);
    // Give the device thread time to pull a few blocks (a bound, not a speed check).
    for (int i = 0; i < 500 && backend->framesPlayed() < 4096; ++i) {
        backend->Submit(std::span(&v, 1), 1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(backend->framesPlayed(), 4096);
    EXPECT_NEAR(backend->peak(), 0.5f, 0.01f);
    backend.reset(); // closing waits for the callback, then the clip may go
}

TEST(SdlAudioBackendTest, DefaultIsSilentWhenHeadlessOrWithoutADevice) {
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(MakeDefaultAudioBackend(true).get()), nullptr);

    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ScopedLogCapture log;
    auto fallback = MakeDefaultAudioBackend(false);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(fallback.get()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not open the sound device (")) << "names the reason";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no-such-driver"));
}

} // namespace
