/*
 * Runs the clock of a particle burst: Play starts it from zero, Update adds frame time until the
 * duration is reached, and Stop ends it early. The registration makes its settings and both
 * methods reachable by name.
 */
#include "engine/ParticleEffect.h"

#include "engine/Motion.h"
#include "engine/Time.h"

namespace engine {
namespace {

const auto registration = Register<ParticleEffect>("ParticleEffect")
                              .Field("duration", &ParticleEffect::duration)
                              .Field("count", &ParticleEffect::count)
                              .Field("color", &ParticleEffect::color)
                              .Field("playOnAwake", &ParticleEffect::playOnAwake)
                              .Method("Play", &ParticleEffect::Play)
                              .Method("Stop", &ParticleEffect::Stop);

} // namespace

void ParticleEffect::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleEffect::Play() {
    // Counted even when calm motion keeps the burst from playing, so PlayedCount counts calls, not
    // bursts shown.
    ++played;
    elapsed = 0;
    playing = !Motion::Calm(); // a calm screen shows no burst
}

void ParticleEffect::Stop() {
    playing = false;
}

void ParticleEffect::Update() {
    if (!playing) {
        return;
    }
    elapsed += static_cast<float>(Time::DeltaTime());
    if (elapsed >= duration) {
        playing = false;
    }
}

} // namespace engine
