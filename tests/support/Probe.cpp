/*
 * Registers the probe with the engine by name and records its hooks as text in one journal. Each
 * hook writes its entry first, then acts on the flags a test has set, and last runs the test's
 * one-shot callback where it has one. The entry is therefore there even when the hook goes on to
 * throw or to destroy the object.
 */
#include "support/Probe.h"

#include "engine/Engine.h"

#include <stdexcept>

namespace testing_support {
namespace {

// Stands before the registration of Probe, which has a field of this type: initialisers in one
// file run from top to bottom.
const auto limitsRegistration = engine::Register<ProbeLimits>("ProbeLimits")
                                    .Field("most", &ProbeLimits::most)
                                    .Field("names", &ProbeLimits::names);

// The casts on Add pick one overload each, as its plain address would be ambiguous; both go under
// the same name.
const auto registration =
    engine::Register<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("limits", &Probe::limits)
        .Field("throwInUpdate", &Probe::throwInUpdate)
        .Field("destroyInAwake", &Probe::destroyInAwake)
        .Field("deactivateInAwake", &Probe::deactivateInAwake)
        .Field("surviveInAwake", &Probe::surviveInAwake)
        .Method("Ping", &Probe::Ping)
        .Method("Add", static_cast<int (Probe::*)(int, int)>(&Probe::Add))
        .Method("Add", static_cast<int (Probe::*)(int, int, int)>(&Probe::Add))
        .Method("Echo", &Probe::Echo)
        .Method("Align", &Probe::Align)
        .Method("Fail", &Probe::Fail)
        .Method("CancelNothing", &Probe::CancelNothing)
        .Static("Twice", &Probe::Twice);

// The label is copied in as it is now: with label "a", Awake gives "Awake:a", and a later change
// of label leaves that entry alone.
void Note(const Probe& probe, const char* hook) {
    Probe::Journal().push_back(std::string(hook) + ":" + probe.label);
}

} // namespace

// Created on first use and shared by every probe in the process. Nothing here empties it, so
// entries stay until a test clears them.
std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    Note(*this, "Awake");
    if (destroyInAwake) {
        engine::Destroy(&GetObject());
    }
    if (deactivateInAwake) {
        GetObject().SetActive(false);
    }
    if (surviveInAwake) {
        engine::DontDestroyOnLoad(&GetObject());
    }
    // The member is emptied before the call, so the hook runs once and may set a new onAwake for
    // later without losing it.
    if (auto hook = std::exchange(onAwake, nullptr)) {
        hook(*this);
    }
}
void Probe::OnEnable() {
    Note(*this, "OnEnable");
}
void Probe::Start() {
    Note(*this, "Start");
    if (auto hook = std::exchange(onStart, nullptr)) {
        hook(*this);
    }
}
void Probe::Update() {
    Note(*this, "Update");
    // The flag stays set, so every Update throws until it is cleared; onUpdate is not reached and
    // stays pending.
    if (throwInUpdate) {
        throw std::runtime_error("probe failure");
    }
    if (auto hook = std::exchange(onUpdate, nullptr)) {
        hook(*this);
    }
}
void Probe::OnDisable() {
    Note(*this, "OnDisable");
}
void Probe::OnDestroy() {
    Note(*this, "OnDestroy");
    if (auto hook = std::exchange(onDestroy, nullptr)) {
        hook(*this);
    }
}
void Probe::OnApplicationPause(bool paused) {
    Note(*this, paused ? "Pause" : "Resume");
}
std::vector<std::string> Probe::Pings() {
    std::vector<std::string> pings;
    for (const auto& entry : Journal()) {
        // Matches only at position 0, so a label that contains "Ping:" does not make another
        // hook's entry count.
        if (entry.rfind("Ping:", 0) == 0) {
            pings.push_back(entry);
        }
    }
    return pings;
}

void Probe::Ping() {
    Note(*this, "Ping");
}

} // namespace testing_support
