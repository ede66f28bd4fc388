#pragma once
// A component that writes every hook it receives into one shared journal, so tests can
// check the order of hooks across objects.

#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class Probe : public engine::Component {
public:
    std::string label;
    bool throwInUpdate = false;
    bool destroyInAwake = false;
    bool deactivateInAwake = false;

    static std::vector<std::string>& Journal();
    // Runs inside the next hook of the given name, once.
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onUpdate;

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
};

} // namespace testing_support
