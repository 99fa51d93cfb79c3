/*
 * Checks the shake that PerlinNoise adds to a camera state: repeatable for a seed, scaled by its
 * gains, smooth and bounded. Most tests drive Apply by hand through Run and compare the recorded
 * states step by step. The last one runs a full camera and brain to show that the shake is added
 * to the output only.
 */
#include "VcamTestSupport.h"
#include "engine/core/Random.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using namespace vcamtest;

class NoiseTest : public testing::EngineTest {
protected:
    // Starts from a new CameraState on each step, so a recorded position is that step's shake
    // alone and does not add up over the run. The noise component keeps its own progress between
    // calls.
    static std::vector<CameraState> Run(PerlinNoise& noise, int steps) {
        std::vector<CameraState> out;
        for (int i = 0; i < steps; ++i) {
            CameraState s;
            noise.Apply(s, 1.f / 60.f);
            out.push_back(s);
        }
        return out;
    }
    PerlinNoise& MakeNoise(uint32_t seed) {
        auto* n = GameObject::Create("Noise")->AddComponent<PerlinNoise>();
        n->seed = seed;
        return *n;
    }
};

TEST_F(NoiseTest, SameSeedSameShakeOtherSeedOtherShake) {
    const auto a = Run(MakeNoise(7), 120);
    const auto b = Run(MakeNoise(7), 120);
    const auto c = Run(MakeNoise(8), 120);
    bool differs = false;
    bool moves = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        differs = differs || a[i].position != c[i].position;
        moves = moves || a[i].position != a[0].position;
    }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(moves);
}

TEST_F(NoiseTest, UnseededNoiseDrawsFromTheEngineGeneratorSoRunsRepeat) {
    const auto first = Run(MakeNoise(0), 30);
    // Seed 0 means unseeded. The runs match only if the first one also began from the generator
    // state that InitState(1) gives.
    Random::InitState(1);
    const auto again = Run(MakeNoise(0), 30);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].position, again[i].position);
}

TEST_F(NoiseTest, GainsScaleAmplitudeAndSpeed) {
    PerlinNoise& quiet = MakeNoise(3);
    quiet.amplitudeGain = 0.f;
    for (const CameraState& s : Run(quiet, 30)) {
        EXPECT_EQ(s.position, Vector3::Zero());
        EXPECT_EQ(s.rotation, Quaternion::Identity());
    }
    // The three share a seed, so they follow the same curve and differ only by their gain.
    PerlinNoise& one = MakeNoise(3);
    PerlinNoise& twice = MakeNoise(3);
    twice.amplitudeGain = 2.f;
    PerlinNoise& fast = MakeNoise(3);
    fast.frequencyGain = 2.f;
    const auto a = Run(one, 60);
    const auto b = Run(twice, 60);
    const auto f = Run(fast, 30);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(Vector3::Approximately(b[i].position, a[i].position * 2.f, 1e-5f));
    // Twice the frequency reaches in 30 steps what the base reaches in 60.
    EXPECT_TRUE(Vector3::Approximately(f[29].position, a[59].position, 1e-5f));
}

TEST_F(NoiseTest, GradientNoiseIsSmoothAndBounded) {
    float previous = PerlinNoise::GradientNoise(0.f, 11);
    EXPECT_EQ(previous, 0.f);
    // Covers 0 to 20 in steps of 0.005. A change below 0.05 per step limits the slope to 10, so a
    // jump between noise cells would show.
    for (int i = 1; i <= 4000; ++i) {
        const float v = PerlinNoise::GradientNoise(static_cast<float>(i) * 0.005f, 11);
        EXPECT_LE(std::abs(v), 1.001f);
        EXPECT_LT(std::abs(v - previous), 0.05f);
        previous = v;
    }
}

TEST_F(NoiseTest, ShakeReachesTheOutputButNotTheVirtualCameraTransform) {
    Transform& target = MakeTarget({0, 0, 0});
    VirtualCamera& cam = MakeVcam(target, {0, 0, -5}, 10);
    cam.GetOrAddStage<PerlinNoise>()->seed = 5;
    // Damping works from the previous pose, so shake leaking into that pose would move the camera
    // off its exact place over the 20 steps.
    cam.GetStage<Transposer>()->zDamping = 0.5f;
    CameraBrain& brain = MakeBrain({BlendStyle::Cut, 0.f});
    Step(20);
    EXPECT_EQ(cam.transform().position(), Vector3(0, 0, -5)) << "the steady pose stays unshaken";
    EXPECT_NE(brain.transform().position(), Vector3(0, 0, -5));
    EXPECT_LT(Vector3::Distance(brain.transform().position(), Vector3(0, 0, -5)), 0.5f);
}

} // namespace
} // namespace engine
