// The base commands of scenario scripts (docs/scenarios.md lists them all).
#include "app/scenario/Runner.h"
#include "app/scenario/Selector.h"
#include "engine/Application.h"
#include "engine/Call.h"
#include "engine/Engine.h"
#include "engine/LoadContext.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace app::scenario {
namespace {

using engine::Engine;
using engine::Value;

// %g keeps six significant digits and drops trailing zeros: 1 prints as "1", 0.25 as "0.25". Two
// numbers that differ further down print alike.
std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Puts the resolver's own message in the "found" half of the failure, so that callers can simply
// return false.
bool ResolveOrFail(Runner& runner, const std::string& text, Target& target, Failure& failure) {
    std::string error;
    if (!Resolve(runner.GetEngine(), text, target, error)) {
        failure = Failure{text, error};
        return false;
    }
    return true;
}

// The time scale a script may set: the range a game's clock is meant for.
constexpr double maxTimeScale = 100;
// How far a script may move the wall clock at once: centuries, short of what a date can show.
constexpr double maxClockSeconds = 1e10;

// Every reader below looks at the words alone; a line's word count fits its usage already.

bool ReadSeconds(const Command& c, double& seconds, Failure& f) {
    // Shared by wait and idle, which thus take the same range.
    return ReadNumber(c.WordAt(1), 0, maxScriptSeconds, "SECONDS", seconds, f);
}

bool ReadKeywordAt(const Command& c, std::size_t at, std::initializer_list<const char*> keywords,
                   int& index, Failure& f) {
    return ReadKeyword(c.WordAt(at), keywords, index, f);
}

// ---- running frames ----

bool Wait(Runner& runner, const Command&, const double& seconds, Failure&) {
    // Time passes here by running the game's frames, in contrast to Idle, which runs none.
    runner.RunSeconds(seconds);
    return true;
}

bool ReadFrames(const Command& c, std::int64_t& n, Failure& f) {
    return ReadInteger(c.WordAt(1), 0, maxScriptFrames, "N", n, f);
}

bool Frames(Runner& runner, const Command&, const std::int64_t& n, Failure&) {
    // ReadFrames has refused negative numbers, so the cast to unsigned cannot wrap.
    runner.RunFrames(static_cast<std::uint64_t>(n));
    return true;
}

// Finds the button, checks that a player could press it, lets a new scene start if need be, and
// then sends the click through the backend and not straight to the listeners. It thus takes the
// same road as real input.
bool Click(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 2) {
        return Usage("click PATH|SEL[.field]", f, c);
    }
    Target target;
    if (!ResolveOrFail(runner, c.At(1), target, f)) {
        return false;
    }
    engine::Object* object = target.ReferencedObject();
    engine::Button* button = nullptr;
    // A selector may name the button component itself. If it names a field, the field's component
    // is not the one meant, and the object the field refers to is searched below.
    if (target.component && !target.field) {
        button = dynamic_cast<engine::Button*>(target.component);
    }
    if (!button && object) {
        button = object->GetComponent<engine::Button>();
    }
    if (!button) {
        f = Failure{"a button at " + c.At(1), "none"};
        return false;
    }
    // A click on a hidden or disabled button would do nothing and leave the script to fail
    // somewhere later, so it fails here and prints the button's state.
    if (!button->IsActiveAndEnabled() || !button->interactable) {
        f = Failure{"active,interactable", button->Describe()};
        return false;
    }
    // Buttons connect their listeners when they start: a scene that has just loaded first
    // runs the frame that starts it, as a player cannot click before it is shown.
    if (runner.GetEngine().HasPendingStarts()) {
        // The frame may destroy the button, which would leave the plain pointer dangling. The Ref
        // gives null in that case.
        engine::Ref<engine::Button> kept(button);
        runner.RunFrames(1);
        button = kept.Get();
        if (!button) {
            f = Failure{"a button at " + c.At(1), "destroyed while its scene started"};
            return false;
        }
        // Asked a second time because the start steps that just ran may have hidden or disabled
        // the button.
        if (!button->IsActiveAndEnabled() || !button->interactable) {
            f = Failure{"active,interactable", button->Describe()};
            return false;
        }
    }
    // The click lands in the input phase of the next frame, which runs now.
    runner.Session().GetBackend().InjectClick(runner.GetEngine(), *button);
    runner.RunFrames(1);
    return true;
}

bool ReadKey(const Command& c, engine::KeyCode& key, Failure& f) {
    using engine::KeyCode;
    // Matches the words below place by place, so a new key needs an entry in both lists at the
    // same position. "escape" and "back" are two words for one key, which is why Escape stands
    // here twice.
    static constexpr KeyCode keys[] = {KeyCode::Escape,    KeyCode::Escape,     KeyCode::F1,
                                       KeyCode::Tab,       KeyCode::UpArrow,    KeyCode::DownArrow,
                                       KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Return,
                                       KeyCode::V};
    int index = 0;
    if (!ReadKeywordAt(c, 1,
                       {"escape", "back", "f1", "tab", "up", "down", "left", "right", "enter", "v"},
                       index, f)) {
        return false;
    }
    key = keys[index];
    return true;
}

// Only queues the key and runs no frame, unlike click. The script needs a command that runs frames
// before it can expect an effect.
bool Key(Runner& runner, const Command&, const engine::KeyCode& key, Failure&) {
    runner.GetEngine().QueueKeyDown(static_cast<int>(key));
    return true;
}

bool Load(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 2) {
        return Usage("load SCENE", f, c);
    }
    // A game left paused at scale 0 would carry that into the new scene and hold it still. The
    // reset comes before the load, so it stays in force even if the scene is not found.
    engine::Time::SetTimeScale(1);
    if (!runner.GetEngine().LoadNow(c.At(1))) {
        f = Failure{"a scene of the build list", c.At(1)};
        return false;
    }
    return true;
}

bool ReadRestart(const Command& c, bool& crash, Failure& f) {
    int index = 0;
    // The word count alone decides: "restart" is an orderly one, and a second word must be
    // "crash".
    crash = c.Size() == 2;
    return !crash || ReadKeywordAt(c, 1, {"crash"}, index, f);
}

bool Restart(Runner& runner, const Command&, const bool& crash, Failure& f) {
    std::string error;
    if (!runner.Restart(crash, error)) {
        f = Failure{"the game to start again", error};
        return false;
    }
    return true;
}

// Lets real time go by without a frame, as when the device sleeps: the thread truly waits, and
// then the engine's real-time clock is moved on by the same amount. Idling for 5 seconds costs the
// script 5 seconds.
bool Idle(Runner&, const Command&, const double& seconds, Failure&) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    engine::Time::AdvanceRealTimeOnly(seconds);
    return true;
}

bool ReadNetwork(const Command& c, int& index, Failure& f) {
    return ReadKeywordAt(c, 1, {"on", "off"}, index, f);
}

// Index 0 is "on". It always becomes a local network connection, the same one the debug panel
// sets.
bool Network(Runner&, const Command&, const int& index, Failure&) {
    engine::Application::SetInternetReachability(
        index == 0 ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    return true;
}

// Used by both the command and the expectation, so that a script can expect exactly the values it
// can set.
bool ReadTimeScale(const Word& word, double& scale, Failure& f) {
    return ReadNumber(word, 0, maxTimeScale, "X", scale, f);
}

bool ReadScale(const Command& c, double& scale, Failure& f) {
    return ReadTimeScale(c.WordAt(1), scale, f);
}

bool TimeScale(Runner&, const Command&, const double& scale, Failure&) {
    engine::Time::SetTimeScale(scale);
    return true;
}

bool ReadAppState(const Command& c, int& index, Failure& f) {
    return ReadKeywordAt(c, 1, {"pause", "resume"}, index, f);
}

bool AppState(Runner& runner, const Command&, const int& index, Failure&) {
    runner.GetEngine().SetPaused(index == 0);
    return true;
}

bool ReadPlatform(const Command& c, int& index, Failure& f) {
    return ReadKeywordAt(c, 1, {"android", "iphone", "osx", "linux"}, index, f);
}

bool Platform(Runner&, const Command&, const int& index, Failure&) {
    using engine::RuntimePlatform;
    // In the order of the words in ReadPlatform, whose index picks the entry.
    static const RuntimePlatform platforms[] = {
        RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::OSXPlayer,
        RuntimePlatform::LinuxPlayer};
    engine::Application::SetPlatform(platforms[index]);
    return true;
}

bool ReadClock(const Command& c, double& seconds, Failure& f) {
    // The sign is written, so that a script says which way the clock goes.
    const Word& word = c.WordAt(1);
    // The plus is cut off before the number is parsed, while a minus stays as part of it: "+3600"
    // is read as 3600 and "-3600" as -3600. A bare "3600" is refused.
    const bool plus = word.text.starts_with('+');
    if (word.quoted || !(plus || word.text.starts_with('-')) ||
        !ParseNumber(plus ? word.text.substr(1) : word.text, seconds) ||
        std::abs(seconds) > maxClockSeconds) {
        f = Failure{"+SECONDS or -SECONDS, at most 10000000000", "\"" + word.text + "\""};
        return false;
    }
    return true;
}

bool Clock(Runner&, const Command&, const double& seconds, Failure&) {
    engine::Time::MoveWallClock(seconds);
    return true;
}

// ---- calling and setting ----

// A call by name from the words at `first` (SEL.Method or Type.Method, then the arguments).
// False, with f, when the words or the target are wrong; otherwise the call was tried and
// `result` says whether it ran.
bool TryCall(Runner& runner, const Command& c, std::size_t first, engine::CallResult& result,
             Failure& f) {
    const std::string& text = c.At(first);
    // Splits at the last dot, since the selector in front may hold dots of its own; what follows
    // the last one is the method.
    const auto dot = text.rfind('.');
    if (dot == std::string::npos) {
        f = Failure{"SEL.Method or Type.Method", "\"" + text + "\""};
        return false;
    }
    const std::string selector = text.substr(0, dot);
    const std::string methodName = text.substr(dot + 1);
    std::vector<Value> args;
    for (std::size_t i = first + 1; i < c.Size(); ++i) {
        args.push_back(WordValue(c.words[i]));
    }
    engine::CallOptions options;
    options.wordsMayBeText = true;
    std::string error;
    // The whole text is tried as a static method of a type first. A miss is no failure yet, so its
    // error is not passed on: the text may still mean a method on a component, which is looked up
    // next.
    const engine::ResolvedCall classLevel = engine::ResolveCall(text, args.size(), error);
    if (classLevel.IsStatic()) {
        result = engine::Call(classLevel, args, nullptr, options);
        return true;
    }
    Target resolved;
    if (!ResolveOrFail(runner, selector, resolved, f)) {
        return false;
    }
    // A path that ends at an object is not enough, as methods are looked up on a component.
    if (!resolved.component) {
        f = Failure{"a component or a type", selector};
        return false;
    }
    result = engine::CallMethod(*resolved.component, methodName, args, options);
    return true;
}

// Runs the method and keeps what it returned for a later "expect result". A refused call ends the
// line as a failure and leaves the previous result in place.
bool Call(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() < 2) {
        return Usage("call SEL.Method ARGS...", f, c);
    }
    engine::CallResult result;
    if (!TryCall(runner, c, 1, result, f)) {
        return false;
    }
    if (!result.ok) {
        f = Failure{"a successful call", result.error};
        return false;
    }
    runner.lastResult = result.value;
    // A call that returns nothing clears the result of an earlier one, so "expect result" cannot
    // pass on an old value.
    runner.hasResult = !result.value.IsNull();
    if (runner.hasResult) {
        // Flushed at once: a watcher reading results through a pipe sees each when it is made.
        runner.Out() << "=> " << result.value.ToDisplay() << std::endl;
    }
    return true;
}

// A field write from the words at `first` (SEL.field, then the value). False, with f, when
// the target is wrong; otherwise the write was tried, and `refusal` (what the field takes,
// and why the value was not it) has an empty `expected` if it was made.
bool TrySetField(Runner& runner, const Command& c, std::size_t first, Failure& refusal,
                 Failure& f) {
    Target target;
    if (!ResolveOrFail(runner, c.At(first), target, f)) {
        return false;
    }
    // Both callers have checked the word count, so there is a word after `first`: SetField passes
    // 2 with 4 words, ExpectRefused 4 with 6.
    const Word& word = c.words[first + 1];
    // "enabled" has no field behind it that could be assigned; it goes through SetEnabled. A value
    // that is not a bool counts as refused, hence true is returned with the refusal filled in.
    if (target.enabledPseudoField) {
        Value v = WordValue(word);
        if (!v.IsBool()) {
            refusal = Failure{"true|false", "\"" + word.text + "\""};
            return true;
        }
        target.component->SetEnabled(v.AsBool());
        return true;
    }
    if (!target.field) {
        f = Failure{"a field", c.At(first)};
        return false;
    }
    // A script's write uses the same conversion as loading content does. References are not
    // deferred, because no later step would fill them in, and they are looked up through
    // findObject in the running game. The context ends with this function, so holding the engine
    // by reference in the lambda is enough.
    engine::LoadContext ctx;
    ctx.file = "script";
    ctx.deferReferences = false;
    ctx.content = &runner.GetEngine().Content();
    Engine& engine = runner.GetEngine();
    ctx.findObject = [&engine](std::string_view path) { return engine.FindObject(path); };
    ctx.wordsMayBeText = true;
    // An unquoted none empties a reference.
    const bool none = !word.quoted && word.text == "none" && target.field.type->IsReference();
    // With none, an empty Value is assigned, which clears the reference. Quoted, or for a field
    // that is not a reference, the word is converted like any other.
    if (!target.field.type->Assign(target.field.ptr, none ? Value() : WordValue(word), ctx)) {
        refusal = Failure{"a value of type " + target.field.type->TypeName(), ctx.error};
    }
    return true;
}

bool SetField(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 4) {
        return Usage("set field SEL.field VALUE", f, c);
    }
    Failure refusal;
    if (!TrySetField(runner, c, 2, refusal, f)) {
        return false;
    }
    // An empty `expected` is TrySetField's sign that the write was made; anything else becomes
    // this line's failure.
    if (!refusal.expected.empty()) {
        f = refusal;
        return false;
    }
    return true;
}

// expect refused call SEL.Method ARGS... / expect refused set field SEL.field VALUE: the
// target must be there, and the call or the write must be refused (an argument or value that
// does not convert, a method it lacks); the refusal is printed.
bool ExpectRefused(Runner& runner, const Command& c, Failure& f) {
    // The call form takes any number of arguments, the set form exactly six words.
    const bool isCall = c.Size() >= 4 && c.At(2) == "call";
    const bool isSet = c.Size() == 6 && c.At(2) == "set" && c.At(3) == "field";
    if (!isCall && !isSet) {
        return Usage("expect refused call SEL.Method ARGS...", f, c);
    }
    std::string refusal;
    if (isCall) {
        engine::CallResult result;
        // A missing target fails the line instead of counting as a refusal; otherwise a misspelt
        // selector would pass the test for the wrong reason.
        if (!TryCall(runner, c, 3, result, f)) {
            return false;
        }
        if (result.ok) {
            f = Failure{"the call refused",
                        "it ran" + (result.value.IsNull() ? std::string()
                                                          : " => " + result.value.ToDisplay())};
            return false;
        }
        refusal = result.error;
    } else {
        Failure refused;
        if (!TrySetField(runner, c, 4, refused, f)) {
            return false;
        }
        if (refused.expected.empty()) {
            f = Failure{"the write refused", "it was made"};
            return false;
        }
        // Puts the found value first: "maybe" written to an enabled flag prints as "maybe"
        // (expected true|false).
        refusal = refused.found + " (expected " + refused.expected + ")";
    }
    runner.Out() << "refused: " << refusal << std::endl;
    return true;
}

// ---- expectations ----

// The scene of the last frame the backend showed: a scene loaded this frame is shown only
// once its start steps have run.
bool ExpectShown(Runner& runner, const Command& c, Failure& f) {
    return ExpectEqual(c.At(2), runner.GetBackend().ShownScene(), f);
}

// Asks the engine for its active scene, which can be ahead of the one on screen; "expect shown"
// asks the backend for that.
bool ExpectScene(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect scene NAME", f, c);
    }
    return ExpectEqual(c.At(2), runner.GetEngine().ActiveScene().name, f);
}

bool ReadExpectedTimeScale(const Command& c, double& want, Failure& f) {
    return ReadTimeScale(c.WordAt(2), want, f);
}

bool ExpectTimeScale(Runner&, const Command&, const double& want, Failure& f) {
    if (std::abs(engine::Time::TimeScale() - want) > 1e-9) {
        f = Failure{FormatNumber(want), FormatNumber(engine::Time::TimeScale())};
        return false;
    }
    return true;
}

bool ExpectQuit(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 2) {
        return Usage("expect quit", f, c);
    }
    // Compares two phrases, so that a failure reads in plain words and not as yes or no.
    return ExpectEqual("the application quit",
                       runner.GetEngine().QuitDone() ? "the application quit" : "still running", f);
}

bool ExpectText(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 4) {
        return Usage("expect text PATH|SEL[.field] \"TEXT\"", f, c);
    }
    Target target;
    if (!ResolveOrFail(runner, c.At(2), target, f)) {
        return false;
    }
    engine::Text* text = nullptr;
    // A label named directly is taken as it is. In all other cases the object, or the one a field
    // refers to, is searched together with its children, so a script can name a button and check
    // the text on it.
    if (target.component && !target.field) {
        text = dynamic_cast<engine::Text*>(target.component);
    }
    engine::Object* object = target.ReferencedObject();
    if (!text && object) {
        text = object->GetComponentInChildren<engine::Text>();
    }
    if (!text) {
        f = Failure{"a text label on or below " + c.At(2), "none"};
        return false;
    }
    return ExpectEqual(c.At(3), text->text, f);
}

bool ReadYesNo(const Command& c, int& index, Failure& f) {
    return ReadKeywordAt(c, 3, {"yes", "no"}, index, f);
}

bool ExpectActive(Runner& runner, const Command& c, const int&, Failure& f) {
    Target target;
    std::string error;
    // With a selector that leads nowhere, "no" passes. For "yes" the comma expression puts the
    // resolver's error in place of the plain mismatch and yields false.
    if (!Resolve(runner.GetEngine(), c.At(2), target, error)) {
        // A destroyed or never-built object is not active.
        return ExpectEqual(c.At(3), "no", f) || (f = Failure{c.At(3), error}, false);
    }
    engine::Object* object = target.ReferencedObject();
    // If a component is named, it must be enabled as well as its object active. If a field is
    // named, the object it refers to counts, and the component that holds the field does not
    // matter.
    const bool active = object && object->ActiveInHierarchy() &&
                        (!target.component || target.field || target.component->IsEnabled());
    return ExpectEqual(c.At(3), active ? "yes" : "no", f);
}

// Compares text with text: the value has to be written the way the field prints.
bool ExpectField(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 4) {
        return Usage("expect field SEL.field VALUE", f, c);
    }
    Target target;
    if (!ResolveOrFail(runner, c.At(2), target, f)) {
        return false;
    }
    return ExpectEqual(c.At(3), target.Print(), f);
}

bool ExpectResult(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect result VALUE", f, c);
    }
    // A last call that returned nothing can itself be expected, by writing "no result".
    return ExpectEqual(c.At(2), runner.hasResult ? runner.lastResult.ToDisplay() : "no result", f);
}

bool ReadCount(const Command& c, const engine::TypeInfo*& type, Failure& f) {
    std::int64_t n = 0;
    // The number is only checked for form and range; ExpectCount compares the word as it was
    // written.
    if (!ReadInteger(c.WordAt(3), 0, std::numeric_limits<std::int64_t>::max(), "N", n, f)) {
        return false;
    }
    // Types are registered as the program starts: a misspelt one is known before anything runs.
    type = engine::TypeRegistry::Find(c.At(2));
    if (!type) {
        f = Failure{"a component type", c.At(2)};
        return false;
    }
    return true;
}

// The reader's output is a pointer to const, and a command takes it by const reference, which
// gives the two consts in this parameter.
bool ExpectCount(Runner& runner, const Command& c, const engine::TypeInfo* const& type,
                 Failure& f) {
    return ExpectEqual(c.At(3), std::to_string(runner.GetEngine().FindComponents(*type).size()), f);
}

// Whole canvas units, far beyond any screen either way.
constexpr std::int64_t maxCanvasUnits = 1000000;

bool ReadRect(const Command& c, int&, Failure& f) {
    // Words 3 to 6 are X, Y, width and height. Only their form is checked, so the value read is
    // dropped.
    for (std::size_t i = 3; i < 7; ++i) {
        std::int64_t unit = 0;
        if (!ReadInteger(c.WordAt(i), -maxCanvasUnits, maxCanvasUnits, "X Y W H", unit, f)) {
            return false;
        }
    }
    return true;
}

bool ExpectRect(Runner& runner, const Command& c, const int&, Failure& f) {
    Target target;
    if (!ResolveOrFail(runner, c.At(2), target, f)) {
        return false;
    }
    engine::Object* object = target.ReferencedObject();
    if (!object) {
        f = Failure{"an object at " + c.At(2), "none"};
        return false;
    }
    const engine::Rect rect = engine::Layout::WorldRect(*object);
    // Layout works in fractions while a script gives whole units: lround takes 99.6 to 100, and
    // halves away from zero, so -0.5 becomes -1.
    auto whole = [](float v) { return std::to_string(std::lround(v)); };
    return ExpectEqual(c.At(3) + " " + c.At(4) + " " + c.At(5) + " " + c.At(6),
                       whole(rect.x) + " " + whole(rect.y) + " " + whole(rect.width) + " " +
                           whole(rect.height),
                       f);
}

// The first object's laid-out rectangle shares no area with any of the others' (edges that
// touch do not count): an ad and the screen's content, say. Each must be active.
bool ExpectApart(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() < 4) {
        return Usage("expect apart PATH|SEL PATH|SEL...", f, c);
    }
    std::vector<std::pair<std::string, engine::Rect>> rects;
    // Every rectangle is resolved before any is compared, so a wrong name anywhere in the list is
    // reported first.
    for (std::size_t i = 2; i < c.Size(); ++i) {
        Target target;
        if (!ResolveOrFail(runner, c.At(i), target, f)) {
            return false;
        }
        engine::Object* object = target.ReferencedObject();
        if (!object || !object->ActiveInHierarchy()) {
            f = Failure{"an active object at " + c.At(i), object ? "inactive" : "none"};
            return false;
        }
        rects.emplace_back(c.At(i), engine::Layout::WorldRect(*object));
    }
    auto whole = [](const engine::Rect& r) {
        return std::to_string(std::lround(r.x)) + " " + std::to_string(std::lround(r.y)) + " " +
               std::to_string(std::lround(r.width)) + " " + std::to_string(std::lround(r.height));
    };
    const engine::Rect& first = rects.front().second;
    // Only the first is held against the rest; the others may overlap one another.
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const engine::Rect& other = rects[i].second;
        // The width both share, negative when there is a gap. With the first from 0 to 100 and the
        // other from 90 to 140, it is 100 - 90 = 10. `down` does the same for the height.
        const float across = std::min(first.x + first.width, other.x + other.width) -
                             std::max(first.x, other.x);
        const float down = std::min(first.y + first.height, other.y + other.height) -
                           std::max(first.y, other.y);
        // Both must be positive for a shared area: two objects side by side share height but no
        // width. Half a unit is let through, so that rounding in the layout does not count as an
        // overlap.
        if (across > 0.5f && down > 0.5f) {
            f = Failure{c.At(2) + " apart from " + rects[i].first,
                        whole(first) + " overlaps " + whole(other)};
            return false;
        }
    }
    return true;
}

bool ReadSignal(const Command& c, int&, Failure& f) {
    std::int64_t n = 0;
    if (!ReadInteger(c.WordAt(3), 0, std::numeric_limits<std::int64_t>::max(), "N", n, f)) {
        return false;
    }
    std::string selector, name;
    SplitField(c.At(2), selector, name);
    // Without a name after the selector there is no signal to look for, and that shows from the
    // words alone, before the game runs.
    if (name.empty()) {
        f = Failure{"SEL.name|Type.name", "\"" + c.At(2) + "\""};
        return false;
    }
    return true;
}

// Counts how often the signal was raised since the last expectation on the same signal, not since
// the start. With 3 raises seen and 5 now, it finds 2, and asked again at once it finds 0.
bool ExpectSignal(Runner& runner, const Command& c, const int&, Failure& f) {
    std::string selector, name;
    SplitField(c.At(2), selector, name);
    const engine::SignalBase* signal = nullptr;
    std::string key;
    const engine::TypeInfo* type = engine::TypeRegistry::Find(selector);
    const engine::SignalInfo* info = type ? type->FindSignal(name) : nullptr;
    // A static signal belongs to the type and needs no object, so it is tried first; the script's
    // own text serves as its key. A signal of an instance goes on to the selector below.
    if (info && info->isStatic) {
        signal = info->access(nullptr);
        key = c.At(2);
    } else {
        Target target;
        if (!ResolveOrFail(runner, selector, target, f)) {
            return false;
        }
        if (!target.component) {
            f = Failure{"a component or a type", selector};
            return false;
        }
        info = target.component->Type().FindSignal(name);
        if (!info) {
            f = Failure{"a signal \"" + name + "\"", "none on " + target.component->Type().name};
            return false;
        }
        signal = info->access(target.component);
        const engine::HandleId id = target.component->Handle();
        // The generation is part of the key, so a new component that takes over a destroyed one's
        // index starts its own count.
        key = std::to_string(id.index) + ":" + std::to_string(id.generation) + "." + name;
    }
    const std::uint64_t now = signal->RaiseCount();
    // A signal asked about for the first time gets an entry of 0, so that first expectation counts
    // every raise so far.
    std::uint64_t& seen = runner.signalsSeen[key];
    const std::uint64_t since = now - seen;
    // Moved on before the comparison, so these raises are used up even if the line fails.
    seen = now;
    return ExpectEqual(c.At(3), std::to_string(since), f);
}

// Serves both commands. The search covers the lines logged after the mark, and only a match for
// "expect log" moves that mark; "expect nolog" can be repeated over the same lines.
bool ExpectLog(Runner& runner, const Command& c, Failure& f, bool wanted) {
    if (c.Size() != 3) {
        return Usage(wanted ? "expect log \"SUBSTRING\"" : "expect nolog \"SUBSTRING\"", f, c);
    }
    const auto lines = engine::Log::Since(runner.logMark);
    for (const auto& line : lines) {
        if (line.text.find(c.At(2)) != std::string::npos) {
            if (wanted) {
                runner.logMark = engine::Log::LastSequence();
                return true;
            }
            f = Failure{"no log line with \"" + c.At(2) + "\"", line.text};
            return false;
        }
    }
    if (!wanted) {
        return true;
    }
    f = Failure{"a log line with \"" + c.At(2) + "\"",
                lines.empty() ? "no log lines since the last expect log"
                              : "last line: " + lines.back().text};
    return false;
}

// Prints an object and then its children, two spaces deeper for each level. Activity is that of
// the whole hierarchy, so a child of an inactive parent is marked inactive too.
void DumpObject(std::ostream& out, const engine::Object& object, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.name
        << (object.ActiveInHierarchy() ? "" : " (inactive)");
    for (const auto& component : object.Components()) {
        out << " [" << component->Type().name << ": " << component->Describe() << "]";
    }
    out << "\n";
    for (const auto& child : object.Children()) {
        DumpObject(out, *child, depth + 1);
    }
}

bool Dump(Runner& runner, const Command&, Failure&) {
    std::ostream& out = runner.Out();
    out << "== scene " << runner.GetEngine().ActiveScene().name << "\n";
    for (const auto& root : runner.GetEngine().ActiveScene().roots) {
        DumpObject(out, *root, 1);
    }
    // Objects that outlive a scene are kept apart from its roots and would be missing from the
    // output without this second pass.
    out << "== surviving objects\n";
    for (const auto& root : runner.GetEngine().Survivors().roots) {
        DumpObject(out, *root, 1);
    }
    // Other command files can add sections of their own to the list; they come last.
    for (auto& section : DumpSections()) {
        section(runner, out);
    }
    return true;
}

// Fills the command table during static set-up. Commands with a reader have their words checked
// apart from the running game, and those without one check the count themselves. The two log
// commands wrap ExpectLog in lambdas, because its extra flag does not fit the signature AddCommand
// takes.
const bool registered = [] {
    AddCommand("wait", ReadSeconds, Wait, "wait SECONDS");
    AddCommand("frames", ReadFrames, Frames, "frames N");
    AddCommand("click", Click, "click PATH|SEL[.field]");
    AddCommand("key", ReadKey, Key, "key escape|back|f1|tab|up|down|left|right|enter|v");
    AddCommand("call", Call, "call SEL.Method|Type.Method ARGS...");
    AddCommand("set field", SetField, "set field SEL.field VALUE|none");
    AddCommand("load", Load, "load SCENE");
    AddCommand("restart", ReadRestart, Restart, "restart [crash]");
    AddCommand("idle", ReadSeconds, Idle, "idle SECONDS");
    AddCommand("network", ReadNetwork, Network, "network on|off");
    AddCommand("timescale", ReadScale, TimeScale, "timescale X");
    AddCommand("app", ReadAppState, AppState, "app pause|resume");
    AddCommand("platform", ReadPlatform, Platform, "platform android|iphone|osx|linux");
    AddCommand("clock", ReadClock, Clock, "clock +SECONDS");
    AddCommand("expect refused", ExpectRefused,
               "expect refused call SEL.Method|Type.Method ARGS...\n"
               "expect refused set field SEL.field VALUE");
    AddCommand("expect scene", ExpectScene, "expect scene NAME");
    AddCommand("expect shown", ExpectShown, "expect shown SCENE");
    AddCommand("expect timescale", ReadExpectedTimeScale, ExpectTimeScale, "expect timescale X");
    AddCommand("expect quit", ExpectQuit, "expect quit");
    AddCommand("expect text", ExpectText, "expect text PATH|SEL[.field] \"TEXT\"");
    AddCommand("expect active", ReadYesNo, ExpectActive, "expect active PATH|SEL[.field] yes|no");
    AddCommand("expect field", ExpectField, "expect field SEL.field VALUE");
    AddCommand("expect result", ExpectResult, "expect result VALUE");
    AddCommand("expect count", ReadCount, ExpectCount, "expect count Type N");
    AddCommand("expect rect", ReadRect, ExpectRect, "expect rect PATH|SEL X Y W H");
    AddCommand("expect apart", ExpectApart, "expect apart PATH|SEL PATH|SEL...");
    AddCommand("expect signal", ReadSignal, ExpectSignal, "expect signal SEL.name|Type.name N");
    AddCommand(
        "expect log",
        [](Runner& r, const Command& c, Failure& f) { return ExpectLog(r, c, f, true); },
        "expect log \"SUBSTRING\"");
    AddCommand(
        "expect nolog",
        [](Runner& r, const Command& c, Failure& f) { return ExpectLog(r, c, f, false); },
        "expect nolog \"SUBSTRING\"");
    AddCommand("dump", Dump, "dump");
    return true;
}();

} // namespace

} // namespace app::scenario
