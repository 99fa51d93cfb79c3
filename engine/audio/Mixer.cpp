/*
 * Resamples clips by linear interpolation, sums them into a stereo buffer and works out how loud a
 * source is in each ear. Render clears the buffer, lets each voice add its frames and move its own
 * cursor, then limits the sum. SpatialGain calls Attenuation for distance and adds panning; Render
 * sees only finished left and right gains, never positions. The mixer stores nothing but its rate,
 * so playback goes on between blocks only if the caller keeps the cursors.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}

void RenderVoice(const MixerVoice& voice, VoiceCursor& cursor, float* out, int frameCount, int outRate) {
    const AudioClip* clip = voice.clip.get();
    // A paused voice leaves before its cursor is touched, so it resumes at the same fraction of a
    // frame.
    if (!clip || cursor.finished || voice.paused)
        return;
    const int frames = clip->samples();
    // An empty clip ends at once, even when looping; otherwise fmod would run with a length of
    // zero.
    if (frames <= 0) {
        cursor.finished = true;
        return;
    }
    const double length = frames;
    // Clip frames to move per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz moves 0.5. A
    // negative pitch counts as 0 and holds the position.
    const double step = static_cast<double>(clip->frequency()) * std::max(voice.pitch, 0.f) / outRate;
    double pos = cursor.position;
    if (!std::isfinite(pos) || pos < 0.0)
        pos = 0.0;

    // One voice with a bad gain must not silence or spoil the rest of the mix.
    const float gl = Finite(voice.gain.left);
    const float gr = Finite(voice.gain.right);
    if (gl == 0.f && gr == 0.f) {
        // Inaudible voices still move on, so they stay in time with the game.
        pos += step * frameCount;
    } else {
        const int channels = clip->channels();
        const float* data = clip->data().data();
        for (int i = 0; i < frameCount; ++i) {
            if (pos >= length) {
                if (!voice.loop)
                    break;
                // One step can pass the end by more than a whole clip, so this takes the
                // remainder: 250 in a clip of 100 frames becomes 50.
                pos = std::fmod(pos, length);
            }
            const int a = static_cast<int>(pos);
            // Interpolate across the loop point into the first frame so the wrap is seamless.
            const int b = a + 1 < frames ? a + 1 : (voice.loop ? 0 : a);
            // At position 2.25, a is 2, b is 3 and t is 0.25, giving three quarters of frame 2
            // plus one quarter of frame 3.
            const float t = static_cast<float>(pos - a);
            const float* fa = data + static_cast<size_t>(a) * channels;
            const float* fb = data + static_cast<size_t>(b) * channels;
            const float l = fa[0] + (fb[0] - fa[0]) * t;
            // Mono feeds both sides; channels past the second are ignored.
            const float r = channels > 1 ? fa[1] + (fb[1] - fa[1]) * t : l;
            out[2 * i] += gl * l;
            out[2 * i + 1] += gr * r;
            pos += step;
        }
    }
    // The last step, or an inaudible block, can leave the position past the end, so wrap or finish
    // here before storing it.
    if (pos >= length) {
        if (voice.loop)
            pos = std::fmod(pos, length);
        else
            cursor.finished = true;
    }
    cursor.position = pos;
}

} // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

void Mixer::Render(std::span<const MixerVoice> voices, std::span<VoiceCursor> cursors, float* out,
                   int frameCount) const {
    if (frameCount <= 0)
        return;
    // Voices add to the buffer, so it must start at zero.
    std::fill(out, out + static_cast<size_t>(frameCount) * 2, 0.f);
    const size_t n = std::min(voices.size(), cursors.size());
    for (size_t v = 0; v < n; ++v)
        RenderVoice(voices[v], cursors[v], out, frameCount, sampleRate_);
    // A bad gain must not reach the speakers as NaN.
    for (size_t i = 0; i < static_cast<size_t>(frameCount) * 2; ++i)
        out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.f, 1.f) : 0.f;
}

float Mixer::Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance,
                         std::span<const Vector2> curve, float distance) {
    const float d = std::isfinite(distance) ? std::max(distance, 0.f) : 0.f;
    switch (mode) {
    case AudioRolloffMode::Logarithmic:
        if (d <= minDistance || minDistance <= 0.f)
            return d <= minDistance ? 1.f : 0.f;
        // Stops fading at maxDistance rather than going silent.
        return minDistance / std::min(d, std::max(maxDistance, minDistance));
    case AudioRolloffMode::Linear:
        if (d <= minDistance)
            return 1.f;
        if (d >= maxDistance || maxDistance <= minDistance)
            return 0.f;
        return 1.f - (d - minDistance) / (maxDistance - minDistance);
    case AudioRolloffMode::Custom: {
        const float x = maxDistance > 0.f ? std::clamp(d / maxDistance, 0.f, 1.f) : 1.f;
        if (curve.empty())
            return 1.f;
        // Keys must be in ascending x order; outside them the nearest end value holds.
        if (x <= curve.front().x)
            return curve.front().y;
        if (x >= curve.back().x)
            return curve.back().y;
        for (size_t i = 1; i < curve.size(); ++i)
            if (x <= curve[i].x) {
                const Vector2 a = curve[i - 1], b = curve[i];
                const float span = b.x - a.x;
                // Two keys at the same x would divide by zero, so the later one wins.
                return span > 0.f ? a.y + (b.y - a.y) * (x - a.x) / span : b.y;
            }
        return curve.back().y;
    }
    }
    return 1.f;
}

StereoGain Mixer::SpatialGain(const SpatialSound& sound, const ListenerPose& listener) {
    const float volume = std::max(Finite(sound.volume), 0.f);
    const float blend = std::clamp(Finite(sound.spatialBlend), 0.f, 1.f);
    float attenuation = 1.f;
    // Centre (equal power) unless the listener can tell a direction.
    float left = std::numbers::sqrt2_v<float> / 2.f;
    float right = left;
    if (listener.present && blend > 0.f) {
        const Vector3 offset = sound.position - listener.position;
        const float distance = offset.Magnitude();
        attenuation = Mixer::Attenuation(sound.rolloffMode, sound.minDistance, sound.maxDistance,
                                         sound.customRolloff, distance);
        const Vector3 ear = listener.right.Normalized();
        // A source at the listener's own position has no direction and stays centred.
        if (distance > 1e-6f && std::isfinite(distance) && ear.SqrMagnitude() > 0.f) {
            const float pan = std::clamp(Vector3::Dot(offset / distance, ear), -1.f, 1.f);
            // Maps pan -1..1 to 0..pi/2. Squared cosine and sine add up to 1, so power stays
            // constant: pan 0 gives about 0.707 in each ear, pan 1 gives 0 and 1.
            const float angle = (pan + 1.f) * std::numbers::pi_v<float> / 4.f;
            left = std::cos(angle);
            right = std::sin(angle);
        }
    }
    attenuation = Finite(attenuation);
    return {volume * ((1.f - blend) + blend * attenuation * left),
            volume * ((1.f - blend) + blend * attenuation * right)};
}

} // namespace engine
