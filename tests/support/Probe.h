#pragma once
// A component that writes every hook it receives into one shared journal, so tests can
// check the order of hooks across objects.

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// A nested record, for field paths.
struct ProbeLimits {
    int most = 0;
    std::vector<std::string> names;
};

class Probe : public engine::Component {
public:
    std::string label;
    ProbeLimits limits;
    bool throwInUpdate = false;
    bool destroyInAwake = false;
    bool deactivateInAwake = false;
    bool surviveInAwake = false; // marks its object to survive scene loads as it wakes

    static std::vector<std::string>& Journal();
    // The journal's "Ping:label" entries in order: the clicks and calls that reached a probe.
    static std::vector<std::string> Pings();
    // Runs inside the next hook of the given name, once.
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onDestroy;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Ping();
    int Add(int a, int b) { return a + b; }
    int Add(int a, int b, int c) { return a + b + c; }
    std::string Echo(const std::string& text) { return text; }
    engine::TextAlign align = engine::TextAlign::UpperLeft;
    void Align(engine::TextAlign value) { align = value; }
    void Fail() { throw std::runtime_error("probe failed on purpose"); }
    void CancelNothing() { CancelInvoke("Nothing"); }
    static int Twice(int n) { return 2 * n; }
};

} // namespace testing_support
