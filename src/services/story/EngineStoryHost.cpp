/*
 * Connects a story to the running game. Preference calls go straight to the plain store, a story's
 * call command is invoked on a class or a live component, scene loads become requests to the
 * engine, and reports go to the log.
 */
#include "services/story/EngineStoryHost.h"

#include "engine/Call.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/prefs/PlainPrefs.h"
#include "services/story/Story.h"

namespace services::story {

bool EngineStoryHost::HasPref(std::string_view key) {
    return PlainPrefs::HasKey(key);
}
int EngineStoryHost::GetPrefInt(std::string_view key, int defaultValue) {
    return PlainPrefs::GetInt(key, defaultValue);
}
std::string EngineStoryHost::GetPrefString(std::string_view key, std::string_view defaultValue) {
    return PlainPrefs::GetString(key, defaultValue);
}
void EngineStoryHost::SetPrefInt(std::string_view key, int value) {
    PlainPrefs::SetInt(key, value);
}
void EngineStoryHost::SetPrefString(std::string_view key, std::string_view value) {
    PlainPrefs::SetString(key, value);
}
// This commits the secure store's pending writes as well, since both stores share one storage.
void EngineStoryHost::SavePrefs() {
    PlainPrefs::Save();
}

engine::CallResult EngineStoryHost::Call(const Command& command,
                                         std::span<const engine::Value> args) {
    const auto& call = command.Get<op::Call>();
    engine::Component* target = nullptr;
    // A static method needs no object, so the target stays null. Otherwise the lookup is made anew
    // at each call, and finding no live component gives a failed result instead of an invocation.
    if (!call.method->isStatic) {
        target = engine::FirstLiveComponent(*call.type);
        if (!target) {
            return engine::CallResult::Fail("no live " + call.type->name + " in the scene");
        }
    }
    return engine::InvokeGuarded("story call " + std::string(call.callName), *call.method, target,
                                 args);
}

void EngineStoryHost::LoadScene(std::string_view scene) {
    // With no engine present the request is dropped silently.
    if (engine::Engine* eng = engine::Engine::TryGet()) {
        eng->RequestLoad(scene);
    }
}

void EngineStoryHost::Report(bool error, const std::string& message) {
    if (error) {
        engine::Log::Error(message);
    } else {
        engine::Log::Warning(message);
    }
}

} // namespace services::story
