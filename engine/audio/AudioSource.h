#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/MixerVoice.h"
#include "engine/audio/SpatialSound.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <vector>

namespace engine {

class TypeRegistry;

// Plays clips at its object's position. The main clip (Play) restarts on each Play and may loop;
// one-shots (PlayOneShot) overlap each other and the main clip. Playback advances on unscaled
// engine time in the audio system, so a non-looping clip stops by itself at its end, also while
// the time scale is 0 (as phone audio does). Disabling the source stops it.
class AudioSource final : public Behaviour {
public:
    AudioSource() = default;

    // The main clip.
    std::shared_ptr<AudioClip> clip;
    // Volume 0..1.
    float volume = 1.f;
    // Playback speed (also shifts the pitch); 1 is normal.
    float pitch = 1.f;
    // The main clip starts again at its end.
    bool loop = false;
    // Silences the source without stopping it.
    bool mute = false;
    // Play the main clip when the source is enabled.
    bool playOnAwake = true;
    // 0: 2D (no distance fall-off) .. 1: fully 3D.
    float spatialBlend = 0.f;
    // Distance within which a 3D source is at full volume.
    float minDistance = 1.f;
    // Distance beyond which a 3D source no longer fades (silent for Linear and Custom).
    float maxDistance = 500.f;
    // Fall-off shape.
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Custom fall-off: (distance / maxDistance, gain) keys in increasing x, linear in between.
    std::vector<Vector2> customRolloff = {{0.f, 1.f}, {1.f, 0.f}};

    // Plays the main clip from the start.
    void Play();
    // Plays `oneShot` once at `volumeScale` on top of whatever sounds.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    // Pauses everything this source plays.
    void Pause();
    // Resumes after Pause.
    void UnPause();
    // Stops the main clip and the one-shots.
    void Stop();
    // True while the main clip or a one-shot sounds (paused counts as not playing).
    bool isPlaying() const;
    // True while paused.
    bool isPaused() const { return paused_; }
    // Position of the main clip in seconds.
    float time() const;
    // Moves the main clip to `seconds`.
    void SetTime(float seconds);
    // Number of one-shots still sounding.
    int oneShotCount() const;
    // Gain for a listener `distance` away (volume, mute and spatial blend included).
    float GainAt(float distance) const;

    // The settings that place it in the mix, at `position`.
    SpatialSound Spatial(Vector3 position) const;
    // Appends what sounds now (main clip and one-shots, paused ones included) at channel gains `gain`.
    void CollectVoices(StereoGain gain, std::vector<MixerVoice>& out) const;
    // Moves playback on by `seconds` of real time; non-looping clips end by themselves.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
    bool paused_ = false;
    uint32_t nextSerial_ = 0;
};

} // namespace engine
