#pragma once
// An audio source's settings. The headless player has no audio output: Play and Stop only keep the state
// scripts and tweens read. Main thread only.

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;

    float GetVolume() const { return m_volume; }
    // Clamped to 0..1.
    void SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    void Pause() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }

private:
    float m_volume = 1.0f;
    bool m_playing = false;
};

}  // namespace engine
