/*
 * Plays generated clips through the Mixer and checks the interleaved stereo samples it writes:
 * level, length, looping, summing, pausing and bad input. RenderFresh rebuilds the cursor list
 * from the voices and then calls RenderMore, which renders one block and leaves the advanced
 * cursors in the fixture. A test that renders several blocks therefore starts with RenderFresh and
 * continues with RenderMore, and it can read position and finished from the cursors in between.
 * Gains come from Mixer::SpatialGain or are set by hand.
 */
#include "engine/audio/Mixer.h"
#include "MixTestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace engine;
using namespace engine::testing;

constexpr int kRate = 48000;
// 1 kHz at 48 kHz: 48 frames a period, so whole periods fill any multiple of 48 frames.
constexpr float kHz = 1000.f;

class MixerTest : public ::testing::Test {
protected:
    // Renders `frames` frames of `voices`, each cursor starting at its voice's position.
    std::vector<float> RenderFresh(const std::vector<MixerVoice>& voices, int frames) {
        cursors.clear();
        for (const auto& v : voices)
            cursors.push_back({v.key, v.position, false});
        return RenderMore(voices, frames);
    }
    // Renders on from the current cursors.
    std::vector<float> RenderMore(const std::vector<MixerVoice>& voices, int frames) {
        // Prefilled with 123 rather than 0, so a frame that Render fails to write cannot pass as
        // silence.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 123.f);
        mixer.Render(voices, cursors, out.data(), frames);
        return out;
    }

    Mixer mixer{kRate};
    // Playback state that outlives a block; RenderFresh keeps it in the same order as the voices,
    // so tests can index it by voice.
    std::vector<VoiceCursor> cursors;
};

TEST_F(MixerTest, OutputLevelsFollowVolumeDistanceRollOffPanAndBlend) {
    // The RMS of a full-scale sine, about 0.707; each case scales it by the expected gain.
    const float sineRms = std::sqrt(0.5f);
    const float centre = std::sqrt(0.5f); // constant-power share of each ear for a source ahead
    // x is distance as a fraction of maxDistance and y the gain: 5.5 of 11 is x = 0.5, which gives
    // 0.2.
    const std::vector<Vector2> curve = {{0.f, 1.f}, {0.5f, 0.2f}, {1.f, 0.f}};
    ListenerPose atOrigin;
    atOrigin.present = true;
    ListenerPose turned = atOrigin;
    // With right pointing along -x, a source at +x is on the listener's left.
    turned.right = {-1.f, 0.f, 0.f};
    ListenerPose elsewhere = atOrigin;
    elsewhere.position = {10.f, 0.f, 0.f};

    // The defaults of 1 and 11 make the linear case easy to check: at distance 6 the gain is (11 -
    // 6) / (11 - 1) = 0.5. Logarithmic gain is minDistance / distance, held from maxDistance on,
    // so distance 8 with a maximum of 4 gives 1/4.
    auto sound = [](float volume, float blend, AudioRolloffMode mode, Vector3 at, float maxDistance = 11.f) {
        SpatialSound s;
        s.volume = volume;
        s.spatialBlend = blend;
        s.rolloffMode = mode;
        s.minDistance = 1.f;
        s.maxDistance = maxDistance;
        s.position = at;
        return s;
    };
    const auto Log = AudioRolloffMode::Logarithmic;
    const auto Lin = AudioRolloffMode::Linear;
    // The blend weighs an unpanned 2D part against the panned, faded 3D part: 0.5 at min distance
    // gives 0.5 + 0.5 * 0.707 = 0.854 per ear. Without a listener there is no fading, but a full
    // 3D sound still gets the centre share.
    struct Case {
        const char* what;
        SpatialSound sound;
        ListenerPose listener;
        float left, right; // expected gain per ear
    } cases[] = {
        {"2D at volume 1", sound(1.f, 0.f, Log, {0, 0, 30}), atOrigin, 1.f, 1.f},
        {"2D at volume 0.5", sound(0.5f, 0.f, Log, {0, 0, 30}), atOrigin, 0.5f, 0.5f},
        {"3D ahead at min distance", sound(1.f, 1.f, Log, {0, 0, 1}), atOrigin, centre, centre},
        {"3D logarithmic at twice min distance", sound(1.f, 1.f, Log, {0, 0, 2}), atOrigin, centre / 2,
         centre / 2},
        {"3D logarithmic beyond max stops fading", sound(1.f, 1.f, Log, {0, 0, 8}, 4.f), atOrigin, centre / 4,
         centre / 4},
        {"3D linear midpoint", sound(1.f, 1.f, Lin, {0, 0, 6}), atOrigin, centre / 2, centre / 2},
        {"3D linear beyond max", sound(1.f, 1.f, Lin, {0, 0, 12}), atOrigin, 0.f, 0.f},
        {"3D custom curve at half max", sound(1.f, 1.f, AudioRolloffMode::Custom, {0, 0, 5.5f}), atOrigin,
         0.2f * centre, 0.2f * centre},
        {"spatial blend 0.5 out of range keeps the 2D half", sound(1.f, 0.5f, Lin, {0, 0, 12}), atOrigin,
         0.5f, 0.5f},
        {"spatial blend 0.5 at min distance", sound(1.f, 0.5f, Lin, {0, 0, 1}), atOrigin,
         0.5f + 0.5f * centre, 0.5f + 0.5f * centre},
        {"hard right", sound(1.f, 1.f, Log, {1, 0, 0}), atOrigin, 0.f, 1.f},
        {"hard right of a listener facing back is its left", sound(1.f, 1.f, Log, {1, 0, 0}), turned, 1.f,
         0.f},
        {"distance is measured from the listener", sound(1.f, 1.f, Log, {10, 0, 2}), elsewhere, centre / 2,
         centre / 2},
        {"no listener: heard where it is", sound(1.f, 1.f, Lin, {0, 0, 100}), ListenerPose{}, centre, centre},
    };
    const int frames = 48 * 100;
    for (const auto& c : cases) {
        SpatialSound s = c.sound;
        if (s.rolloffMode == AudioRolloffMode::Custom)
            s.customRolloff = curve;
        // The clip is as long as the render, so a voice that doesn't loop sounds through the whole
        // measured span of 100 periods.
        MixerVoice v = Voice(SineClip(kRate, kHz, frames));
        v.gain = Mixer::SpatialGain(s, c.listener);
        const auto out = RenderFresh({v}, frames);
        EXPECT_NEAR(Rms(out, 0, 0, frames), sineRms * c.left, 2e-3f) << c.what;
        EXPECT_NEAR(Rms(out, 1, 0, frames), sineRms * c.right, 2e-3f) << c.what;
    }
}

TEST_F(MixerTest, PitchAndClipRateSetHowLongAClipLasts) {
    struct Case {
        int clipRate;
        float pitch;
        int expectedFrames;
    } cases[] = {{kRate, 1.f, 4800}, {kRate, 2.f, 2400}, {kRate / 2, 1.f, 4800}, {kRate / 2, 0.5f, 9600}};
    // Expected length is 0.1 s of output divided by pitch. At half the rate and pitch 0.5, 2400
    // clip frames advance by 0.25 per output frame and last 9600.
    for (const auto& c : cases) {
        // 0.1 s of clip at its own rate.
        const auto out =
            RenderFresh({Voice(LevelClip(c.clipRate, c.clipRate / 10, 0.5f), 1, c.pitch)}, 12000);
        // The clip holds a constant non-zero level, so counting non-zero left samples measures how
        // long it sounds.
        int sounding = 0;
        for (int i = 0; i < 12000; ++i)
            sounding += out[2 * i] != 0.f;
        EXPECT_NEAR(sounding, c.expectedFrames, 1) << c.clipRate << " Hz at pitch " << c.pitch;
        // Two frames before the expected end stays inside the one-frame tolerance above.
        EXPECT_EQ(out[2 * (c.expectedFrames - 2)], 0.5f) << "sounds until its end";
        EXPECT_TRUE(cursors[0].finished);
    }
}

TEST_F(MixerTest, LoopingWrapsSeamlessly) {
    // 10 whole periods, played at the device rate and upsampled from half the rate.
    for (int clipRate : {kRate, kRate / 2}) {
        // 480 or 240 clip frames, both 10 ms, so either clip wraps after 480 output frames.
        const int clipFrames = clipRate / 100;
        MixerVoice v = Voice(SineClip(clipRate, kHz, clipFrames), 1, 1.f, true);
        const int frames = 48 * 100 * 3 + 17; // three wraps and a bit, in one block
        const auto out = RenderFresh({v}, frames);
        float worst = 0.f;
        for (int i = 0; i < frames; ++i) {
            const float expected = std::sin(2.f * std::numbers::pi_v<float> * kHz * i / kRate);
            // Keeping the largest error means a click at a single wrap is enough to fail.
            worst = std::max(worst, std::fabs(out[2 * i] - expected));
        }
        // Linear interpolation of a sine 24 frames a period is off by at most ~1 %.
        EXPECT_LT(worst, clipRate == kRate ? 1e-3f : 1.2e-2f) << clipRate;
        EXPECT_FALSE(cursors[0].finished);
        // The position counts clip frames, not output frames, and must be wrapped back into the
        // clip.
        EXPECT_LT(cursors[0].position, clipFrames);
        // Wrapping across block boundaries too.
        const auto next = RenderMore({v}, 100);
        // The block ended 17 frames into a 48-frame period, so the next sample should be about
        // 0.79; a restart from the clip's beginning would give 0.
        const float expected = std::sin(2.f * std::numbers::pi_v<float> * kHz * frames / kRate);
        EXPECT_NEAR(next[0], expected, 1.2e-2f) << clipRate;
    }
}

TEST_F(MixerTest, OverlappingVoicesSumAndTheSumIsClipped) {
    const auto a = Voice(LevelClip(kRate, 300, 0.25f), 1);
    const auto b = Voice(LevelClip(kRate, 300, 0.25f), 2);
    RenderFresh({a}, 200);
    // The second one-shot starts while the first still has 100 frames to go.
    cursors.push_back({b.key, 0.0, false});
    const auto out = RenderMore({a, b}, 300);
    // In this block both voices sound for frames 0 to 99 (0.25 + 0.25), then the second plays
    // alone up to its last frame, 299.
    EXPECT_FLOAT_EQ(out[2 * 50], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 150 + 1], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 299], 0.25f);

    std::vector<MixerVoice> loud;
    for (uint32_t i = 0; i < 4; ++i) {
        loud.push_back(Voice(LevelClip(kRate, 100, 0.4f), i));
        loud.push_back(Voice(LevelClip(kRate, 100, -0.4f), i + 10));
        loud.back().gain.left = 3.f; // left: 4 * 0.4 - 4 * 1.2 = -3.2
    }
    // On the right each pair cancels to 0, while the left sum of -3.2 is limited to -1.
    const auto clipped = RenderFresh(loud, 10);
    EXPECT_EQ(clipped[0], -1.f);
    EXPECT_EQ(clipped[1], 0.f);
}

TEST_F(MixerTest, PauseIsSilentThenResumesWhereItStopped) {
    // Sample i of the ramp is i / 1000, so an output value tells which clip frame was played.
    MixerVoice v = Voice(RampClip(kRate, 1000));
    auto out = RenderFresh({v}, 100);
    EXPECT_FLOAT_EQ(out[2 * 99], 99.f / 1000);
    v.paused = true;
    out = RenderMore({v}, 100);
    for (float s : out)
        ASSERT_EQ(s, 0.f);
    // The 100 paused frames must not move the cursor.
    EXPECT_DOUBLE_EQ(cursors[0].position, 100.0);
    v.paused = false;
    out = RenderMore({v}, 100);
    EXPECT_FLOAT_EQ(out[0], 100.f / 1000);
}

TEST_F(MixerTest, BadVoicesGiveSilenceNotNoise) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MixerVoice badGain = Voice(LevelClip(kRate, 100, 0.5f), 1);
    // One NaN or infinite product would spoil the whole sum, including the valid voice's samples.
    badGain.gain = {nan, std::numeric_limits<float>::infinity()};
    MixerVoice noClip;
    noClip.key = {1, 2};
    MixerVoice empty = Voice(std::make_shared<AudioClip>("empty", kRate, 1, std::vector<float>{}), 3);
    MixerVoice badPosition = Voice(RampClip(kRate, 100), 4);
    badPosition.position = nan;
    // Heard on the right alone, so the left shows whether the other voices stay silent and the
    // right must match the ramp exactly.
    badPosition.gain = {0.f, 1.f};
    const auto out = RenderFresh({badGain, noClip, empty, badPosition}, 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(out[2 * i], 0.f) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], static_cast<float>(i) / 100) << "the bad position restarts the voice";
    }
    // Index 2 is the voice with the empty clip, which has nothing to play and ends at once.
    EXPECT_TRUE(cursors[2].finished);

    // Bad settings fall back to a sound gain.
    SpatialSound s;
    // Full blend makes the gain depend entirely on the distance and direction, which the NaN
    // position spoils.
    s.spatialBlend = 1.f;
    s.position = {nan, 0.f, 0.f};
    ListenerPose l;
    l.present = true;
    const StereoGain g = Mixer::SpatialGain(s, l);
    EXPECT_TRUE(std::isfinite(g.left) && std::isfinite(g.right));
}

} // namespace
