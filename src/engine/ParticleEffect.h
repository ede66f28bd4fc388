#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

// A burst of sparkles over the object's rectangle (the window draws it; scripts count plays).
class ParticleEffect : public Component {
public:
    float duration = 1;
    int count = 24;
    Color color{1, 0.85f, 0.3f, 1};
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    int PlayedCount() const { return played; }
    float Elapsed() const { return elapsed; }

    void Awake() override;
    void Update() override;
    double NextUpdateDue() const override { return playing ? 0 : never; }
    std::string Describe() const override { return "played " + std::to_string(played); }

private:
    bool playing = false;
    float elapsed = 0;
    int played = 0;
};

} // namespace engine
