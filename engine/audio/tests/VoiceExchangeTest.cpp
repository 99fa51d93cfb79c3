#include "engine/audio/VoiceExchange.h"
#include "MixTestClips.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using namespace engine::testing;

constexpr int kRate = 1000;

class VoiceExchangeTest : public ::testing::Test {
protected:
    // The left channel of the next `frames` frames the audio thread would play.
    std::vector<float> Play(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        exchange.Render(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i)
            left.push_back(out[2 * i]);
        return left;
    }

    VoiceExchange exchange{kRate};
    std::shared_ptr<AudioClip> ramp = RampClip(kRate, 1000);
};

TEST_F(VoiceExchangeTest, VoicesSentEachFramePlayOnUntilRestartedPausedOrDropped) {
    MixerVoice v = Voice(ramp, 1);
    exchange.Publish(std::span(&v, 1));
    EXPECT_FLOAT_EQ(Play(100)[99], 0.099f);

    // The frame's own idea of the position lags; the audio thread keeps its own.
    v.position = 40.0;
    exchange.Publish(std::span(&v, 1));
    EXPECT_FLOAT_EQ(Play(1)[0], 0.100f) << "no jump back";

    v.paused = true;
    exchange.Publish(std::span(&v, 1));
    EXPECT_EQ(Play(50)[49], 0.f);
    v.paused = false;
    exchange.Publish(std::span(&v, 1));
    EXPECT_FLOAT_EQ(Play(1)[0], 0.101f) << "resumes where it paused";

    // A seek or a new Play renews the serial: start from the frame's position.
    v.key.serial = 2;
    v.position = 500.0;
    exchange.Publish(std::span(&v, 1));
    EXPECT_FLOAT_EQ(Play(1)[0], 0.5f);

    // Several publishes before the audio thread looks: only the latest counts.
    MixerVoice other = Voice(LevelClip(kRate, 1000, 0.25f), 3);
    exchange.Publish(std::span(&other, 1));
    exchange.Publish({});
    EXPECT_EQ(Play(10)[9], 0.f) << "dropped voices stop";
    EXPECT_EQ(exchange.framesRendered(), 163);
    EXPECT_FLOAT_EQ(exchange.peak(), 0.5f);
}

TEST_F(VoiceExchangeTest, TooManyVoicesAreCutToTheLimitNotGrown) {
    std::vector<MixerVoice> many;
    for (uint32_t i = 0; i < VoiceExchange::kMaxVoices + 10; ++i) {
        many.push_back(Voice(LevelClip(kRate, 100, 0.001f), i));
    }
    EXPECT_FALSE(exchange.Publish(many));
    EXPECT_NEAR(Play(1)[0], 0.001f * VoiceExchange::kMaxVoices, 1e-4f);
    many.resize(3);
    EXPECT_TRUE(exchange.Publish(many));
    EXPECT_NEAR(Play(1)[0], 0.003f, 1e-6f);
}

} // namespace
