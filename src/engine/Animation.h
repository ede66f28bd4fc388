#pragma once
// Animation controllers defined in content: named states, each playing a clip; transitions
// on triggers, on boolean flags and at the end of a clip. Clips animate the position, scale
// and alpha of objects below the animator.
//
// content/animations/clips/dialog_show.json:
//   {"length": 0.25, "tracks": [{"target": "Panel", "property": "scale", "keys": [[0, 0.6], [0.25,
//   1]]}]}
// content/animations/controllers/dialog.json:
//   {"default": "Idle", "triggers": ["show", "hide"], "bools": [],
//    "states": [{"name": "Idle"}, {"name": "show", "clip": "dialog_show", "next": "Idle"}],
//    "transitions": [{"from": "*", "to": "show", "trigger": "show"}]}

#include "engine/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LoadContext;
class Object;

struct AnimationTrack {
    enum class Property { PositionX, PositionY, Position, Scale, Alpha, Active };
    std::string target; // path below the animator's object; "." for the object itself
    Property property = Property::Alpha;
    struct Key {
        float time = 0;
        float x = 0;
        float y = 0;
    };
    std::vector<Key> keys;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorControllerBlueprint {
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::string next; // state entered when a non-looping clip ends
        float speed = 1;
    };
    struct Transition {
        std::string from; // "*" for any state
        std::string to;
        std::string trigger;
        std::string boolName;
        bool boolValue = true;
    };
    std::string name;
    std::string defaultState;
    std::vector<std::string> triggers;
    std::vector<std::string> bools;
    std::vector<State> states;
    std::vector<Transition> transitions;

    const State* FindState(std::string_view stateName) const;
};

bool ParseAnimationClip(const Value& json, AnimationClip& out, LoadContext& ctx);
bool ParseAnimatorController(const Value& json, AnimatorControllerBlueprint& out, LoadContext& ctx);

struct AnimatorControllerRef {
    std::shared_ptr<const AnimatorControllerBlueprint> blueprint;
    explicit operator bool() const { return static_cast<bool>(blueprint); }
};

namespace detail {
class AnimatorControllerType final : public FieldType {
public:
    std::string TypeName() const override { return "animator controller"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};
class AnimationClipType final : public FieldType {
public:
    std::string TypeName() const override { return "animation clip"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};
} // namespace detail

template <> struct CustomFieldType<AnimatorControllerRef> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const detail::AnimatorControllerType type;
        return type;
    }
};

template <> struct CustomFieldType<std::shared_ptr<const AnimationClip>> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const detail::AnimationClipType type;
        return type;
    }
};

// Plays a controller on its object. Time runs on the game clock unless `unscaledTime`.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    bool unscaledTime = false;

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Play(const std::string& stateName);
    const std::string& CurrentStateName() const { return stateName; }
    bool IsInState(const std::string& name) const { return stateName == name; }
    float StateTime() const { return stateTime; }

    void Awake() override;
    void Update() override;
    // Every frame while a clip moves or a transition is ready; never once it rests.
    double NextUpdateDue() const override;
    std::string Describe() const override { return stateName; }

private:
    void Enter(const AnimatorControllerBlueprint::State& state);
    void Apply();
    bool TryTransitions();

    std::string stateName;
    const AnimatorControllerBlueprint::State* state = nullptr;
    float stateTime = 0;
    std::vector<std::string> pendingTriggers;
    std::map<std::string, bool, std::less<>> flags;
};

} // namespace engine
