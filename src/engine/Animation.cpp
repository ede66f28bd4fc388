/*
 * Turns JSON clips and controllers into data an Animator can play, and plays them on scene
 * objects. Parsing settles names, ranges and key order up front, so sampling can count on
 * non-empty, ordered keys. Clips have to be in the content store before a controller that names
 * them is parsed, and a controller reads its states before its transitions. At run time an
 * Animator holds a current state, its time, waiting triggers and flags: Update tries the
 * transitions, advances the time, then Apply samples the tracks into the target objects.
 * NextUpdateDue repeats the same decisions to tell when no update is needed.
 */
#include "engine/Animation.h"

#include "engine/Blueprints.h"
#include "engine/ContentRead.h"
#include "engine/LoadContext.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// "." or child names joined by "/": no empty name, no "." or ".." step, nothing absolute.
bool StaysBelow(const std::string& target) {
    if (target == ".") {
        return true;
    }
    // Walks the path one step at a time. "Panel/Title" passes as two names, while "/Panel" gives
    // an empty first step and "Panel/" an empty last one, so both are refused, as is an empty
    // string.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = target.find('/', start);
        const std::string_view step = std::string_view(target).substr(
            start, slash == std::string::npos ? slash : slash - start);
        if (step.empty() || step == "." || step == "..") {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

// Nothing reads this constant; initialising it is what registers the type. The strings are the
// registered names, separate from the C++ identifiers beside them.
const auto registration = Register<Animator>("Animator")
                              .Field("controller", &Animator::controller)
                              .Field("unscaledTime", &Animator::unscaledTime)
                              .Method("SetTrigger", &Animator::SetTrigger)
                              .Method("ResetTrigger", &Animator::ResetTrigger)
                              .Method("SetBool", &Animator::SetBool)
                              .Method("GetBool", &Animator::GetBool)
                              .Method("Play", &Animator::Play)
                              .Method("IsInState", &Animator::IsInState);

// The property decides which form the value takes, so it has to be known before any key is read.
// All forms end up in the two floats x and y, which lets Sample treat every track alike.
bool ReadKey(const Value& key, AnimationTrack::Property property, AnimationTrack::Key& out,
             LoadContext& ctx) {
    if (!key.IsArray() || key.Items().size() != 2) {
        return ctx.Fail("expected a key [time, value]");
    }
    {
        // This scope closes with its braces before the one for element 1 opens, so the two indices
        // do not nest.
        PointerScope timeScope(ctx, std::size_t{0});
        if (!ReadValue(key.Items()[0], out.time, ctx)) {
            return false;
        }
    }
    PointerScope valueScope(ctx, std::size_t{1});
    const Value& v = key.Items()[1];
    // A position needs a point. A scale may be a point or a single number; the number falls
    // through to the end, where it is copied to y for an even scale, so [0.25, 1] gives x = 1 and
    // y = 1.
    if (property == AnimationTrack::Property::Position ||
        (property == AnimationTrack::Property::Scale && v.IsArray())) {
        Vec2 point;
        if (!ReadValue(v, point, ctx)) {
            return false;
        }
        out.x = point.x;
        out.y = point.y;
        return true;
    }
    if (property == AnimationTrack::Property::Active) {
        bool on = false;
        if (!ReadValue(v, on, ctx)) {
            return false;
        }
        // A switch is stored as 1 or 0 so that it can be sampled like a number; Apply turns it
        // back with a threshold of 0.5.
        out.x = out.y = on ? 1.0f : 0.0f;
        return true;
    }
    if (!ReadValue(v, out.x, ctx)) {
        return false;
    }
    out.y = out.x;
    return true;
}

bool ReadTrack(const Value& t, AnimationTrack& track, LoadContext& ctx) {
    if (!CheckMembers(t, {"target", "property", "keys", "comment"}, "track", ctx)) {
        return false;
    }
    // Set before the read, so a track without "target" animates the animator's own object.
    track.target = ".";
    if (!ReadMember(t, "target", track.target, ctx)) {
        return false;
    }
    if (!StaysBelow(track.target)) {
        PointerScope field(ctx, "target");
        return ctx.Fail("\"" + track.target +
                        "\" leaves the animator's object: a target is \".\" or a path of "
                        "child names below it");
    }
    std::string name;
    if (!ReadMember(t, "property", name, ctx)) {
        return false;
    }
    static const std::pair<const char*, AnimationTrack::Property> properties[] = {
        {"x", AnimationTrack::Property::PositionX},
        {"y", AnimationTrack::Property::PositionY},
        {"position", AnimationTrack::Property::Position},
        {"scale", AnimationTrack::Property::Scale},
        {"alpha", AnimationTrack::Property::Alpha},
        {"active", AnimationTrack::Property::Active}};
    auto it = std::find_if(std::begin(properties), std::end(properties),
                           [&](const auto& p) { return name == p.first; });
    // A missing "property" ends here too, because the empty name matches no entry.
    if (it == std::end(properties)) {
        PointerScope p(ctx, "property");
        return ctx.Fail("expected one of x, y, position, scale, alpha, active");
    }
    track.property = it->second;
    const Value* keys = t.Find("keys");
    // Opened before the check so that a failure about missing or empty keys is raised inside the
    // "keys" scope as well. Sample calls front() and back() without a test, so an empty list must
    // not get past this point.
    PointerScope keysScope(ctx, "keys");
    if (!keys || !keys->IsArray() || keys->Items().empty()) {
        return ctx.Fail("a track needs keys [[time, value], ...]");
    }
    for (std::size_t k = 0; k < keys->Items().size(); ++k) {
        PointerScope keyScope(ctx, k);
        AnimationTrack::Key key;
        if (!ReadKey(keys->Items()[k], track.property, key, ctx)) {
            return false;
        }
        // Equal times are allowed and make a step; only going back is refused. Times 0, 0.5, 0.5
        // pass, and a fourth key at 0.3 fails.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            return ctx.Fail("keys must be in time order");
        }
        track.keys.push_back(key);
    }
    return true;
}

// Returns one component of a track at time t: y when `second` is set, else x. Before the first key
// and after the last the end values hold. The keys must be non-empty and in time order, as
// ReadTrack ensures. Of two keys at the same time, the earlier gives the value at that exact
// moment and the later takes over just after it.
float Sample(const std::vector<AnimationTrack::Key>& keys, float t, bool second) {
    auto pick = [second](const AnimationTrack::Key& k) { return second ? k.y : k.x; };
    if (t <= keys.front().time) {
        return pick(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            // With keys [0, 0.6] and [0.25, 1], t = 0.0625 gives f = 0.25, eased = 0.0625 * 2.5 =
            // 0.15625 and a value of 0.6625, where a straight line would give 0.7. The test on
            // span keeps the division away from zero.
            const float span = b.time - a.time;
            const float f = span > 0 ? (t - a.time) / span : 1.0f;
            // Ease in and out: dialogs and toasts look better than with a straight line.
            const float eased = f * f * (3 - 2 * f);
            return pick(a) + (pick(b) - pick(a)) * eased;
        }
    }
    return pick(keys.back());
}

} // namespace

// Fills everything but the clip's name. After a failure `out` may already hold the length, the
// loop flag and some tracks, so it is fit for use only when this returns true.
bool ParseAnimationClip(const Value& json, AnimationClip& out, LoadContext& ctx) {
    if (!json.IsObject()) {
        return ctx.Fail("expected an animation clip object");
    }
    // Starts from the value already in `out`, which stays when the member is absent, and is
    // range-checked as a double before it is narrowed to float.
    double length = out.length;
    if (!CheckMembers(json, {"length", "loop", "tracks", "comment"}, "clip", ctx) ||
        !ReadMember(json, "length", length, ctx) || !ReadMember(json, "loop", out.loop, ctx)) {
        return false;
    }
    if (length < 0 || length > 3600) {
        PointerScope scope(ctx, "length");
        return ctx.Fail("expected a length in seconds, from 0 to 3600");
    }
    out.length = static_cast<float>(length);
    const Value* tracks = json.Find("tracks");
    // A clip without tracks is valid: it moves nothing but still has a length, so a state can use
    // it as a timed wait before its "next".
    if (!tracks) {
        return true;
    }
    PointerScope scope(ctx, "tracks");
    if (!tracks->IsArray()) {
        return ctx.Fail("expected an array of tracks");
    }
    for (std::size_t i = 0; i < tracks->Items().size(); ++i) {
        PointerScope item(ctx, i);
        AnimationTrack track;
        if (!ReadTrack(tracks->Items()[i], track, ctx)) {
            return false;
        }
        out.tracks.push_back(std::move(track));
    }
    return true;
}

namespace {

// Reads one state on its own. "next" is not checked here, because it may name a state that has not
// been read yet; ParseAnimatorController does that once the list is complete.
bool ReadState(const Value& s, const ContentStore* content,
               AnimatorControllerBlueprint::State& state, LoadContext& ctx) {
    if (!CheckMembers(s, {"name", "clip", "next", "speed", "comment"}, "state", ctx) ||
        !ReadMember(s, "name", state.name, ctx)) {
        return false;
    }
    if (state.name.empty()) {
        return ctx.Fail("a state needs a name");
    }
    // An absent or null clip leaves the state without one: entering it keeps the pose as it
    // stands, and Update never follows "next" from it, since only the end of a clip does that.
    if (const Value* clip = s.Find("clip"); clip && !clip->IsNull()) {
        PointerScope clipScope(ctx, "clip");
        // Without a string or a content store nothing can be looked up, and the iterator is only a
        // placeholder. The test below checks those two cases first, so the placeholder is never
        // compared with end().
        auto it = clip->IsString() && content ? content->clips.find(clip->AsString())
                                              : decltype(content->clips.end()){};
        if (!clip->IsString() || !content || it == content->clips.end()) {
            return ctx.Fail("no animation clip named " + clip->ToDisplay());
        }
        state.clip = it->second;
    }
    double speed = state.speed;
    if (!ReadMember(s, "next", state.next, ctx) || !ReadMember(s, "speed", speed, ctx)) {
        return false;
    }
    // Both limits are allowed. Negative speeds are accepted as well; Update wraps the time of a
    // looping clip that runs backwards.
    if (std::abs(speed) > 100) {
        PointerScope speedScope(ctx, "speed");
        return ctx.Fail("expected a speed from -100 to 100");
    }
    state.speed = static_cast<float>(speed);
    return true;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Checks names against the controller being built, so its states, triggers and bools must already
// be filled in.
bool ReadTransition(const Value& t, const AnimatorControllerBlueprint& controller,
                    AnimatorControllerBlueprint::Transition& tr, LoadContext& ctx) {
    if (!CheckMembers(t, {"from", "to", "trigger", "bool", "value", "comment"}, "transition",
                      ctx)) {
        return false;
    }
    // A transition without "from" starts from any state.
    tr.from = "*";
    if (!ReadMember(t, "from", tr.from, ctx) || !ReadMember(t, "to", tr.to, ctx) ||
        !ReadMember(t, "trigger", tr.trigger, ctx) || !ReadMember(t, "bool", tr.boolName, ctx) ||
        !ReadMember(t, "value", tr.boolValue, ctx)) {
        return false;
    }
    // Also catches a missing "to": ReadState refuses empty state names, so the empty string is
    // never found.
    if (!controller.FindState(tr.to)) {
        return ctx.Fail("a transition needs \"to\", one of the states");
    }
    if (tr.from != "*" && !controller.FindState(tr.from)) {
        return ctx.Fail("no state named \"" + tr.from + "\"");
    }
    if (!tr.trigger.empty() && !Listed(controller.triggers, tr.trigger)) {
        return ctx.Fail("the trigger must be listed in \"triggers\"");
    }
    if (!tr.boolName.empty() && !Listed(controller.bools, tr.boolName)) {
        return ctx.Fail("the flag must be listed in \"bools\"");
    }
    // With neither condition, TryTransitions would end up testing a flag with an empty name.
    if (tr.trigger.empty() && tr.boolName.empty()) {
        return ctx.Fail("a transition needs a \"trigger\" or a \"bool\"");
    }
    return true;
}

} // namespace

// Reads in the order of dependence: triggers and bools, the states, the links between them, the
// default, then the transitions, which refer to all the lists. The controller's name is not set
// here, and after a failure `out` is left partly filled.
bool ParseAnimatorController(const Value& json, AnimatorControllerBlueprint& out,
                             LoadContext& ctx) {
    if (!json.IsObject()) {
        return ctx.Fail("expected an animator controller object");
    }
    if (!CheckMembers(json, {"triggers", "bools", "states", "default", "transitions", "comment"},
                      "controller", ctx) ||
        !ReadMember(json, "triggers", out.triggers, ctx) ||
        !ReadMember(json, "bools", out.bools, ctx)) {
        return false;
    }
    const Value* states = json.Find("states");
    {
        PointerScope scope(ctx, "states");
        if (!states || !states->IsArray() || states->Items().empty()) {
            return ctx.Fail("a controller needs a non-empty array of states");
        }
        for (std::size_t i = 0; i < states->Items().size(); ++i) {
            PointerScope item(ctx, i);
            AnimatorControllerBlueprint::State state;
            if (!ReadState(states->Items()[i], ctx.content, state, ctx)) {
                return false;
            }
            out.states.push_back(std::move(state));
        }
    }
    // A second pass, because "next" may point forward in the list or at the state itself. In a
    // list of "show" and then "Idle", "show" can name "Idle" only once both are read.
    for (std::size_t i = 0; i < out.states.size(); ++i) {
        if (!out.states[i].next.empty() && !out.FindState(out.states[i].next)) {
            PointerScope scope(ctx, "states");
            PointerScope item(ctx, i);
            PointerScope next(ctx, "next");
            return ctx.Fail("no state named \"" + out.states[i].next + "\"");
        }
    }
    // The first state is the default unless "default" names another.
    out.defaultState = out.states.front().name;
    if (!ReadMember(json, "default", out.defaultState, ctx)) {
        return false;
    }
    if (!out.FindState(out.defaultState)) {
        PointerScope scope(ctx, "default");
        return ctx.Fail("the default state must be one of the states");
    }
    if (const Value* transitions = json.Find("transitions")) {
        PointerScope scope(ctx, "transitions");
        if (!transitions->IsArray()) {
            return ctx.Fail("expected an array of transitions");
        }
        for (std::size_t i = 0; i < transitions->Items().size(); ++i) {
            PointerScope item(ctx, i);
            AnimatorControllerBlueprint::Transition tr;
            if (!ReadTransition(transitions->Items()[i], out, tr, ctx)) {
                return false;
            }
            out.transitions.push_back(std::move(tr));
        }
    }
    return true;
}

// Scans in list order, so the first of two states with the same name wins. The pointer leads into
// `states` and holds only while that vector is unchanged and its blueprint alive; Animator keeps
// such a pointer between frames.
const AnimatorControllerBlueprint::State*
AnimatorControllerBlueprint::FindState(std::string_view stateName) const {
    for (const auto& s : states) {
        if (s.name == stateName) {
            return &s;
        }
    }
    return nullptr;
}

namespace detail {

// `target` must point to an AnimatorControllerRef, since the cast cannot check it. Null clears the
// reference, and a failed lookup leaves the old one in place.
bool AnimatorControllerType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    auto& ref = *static_cast<AnimatorControllerRef*>(target);
    if (value.IsNull()) {
        ref.blueprint.reset();
        return true;
    }
    if (!value.IsString() || !ctx.content) {
        return ctx.Fail("expected an animator controller name");
    }
    auto it = ctx.content->animators.find(value.AsString());
    if (it == ctx.content->animators.end()) {
        return ctx.Fail("no animator controller named \"" + value.AsString() + "\"");
    }
    // The reference shares ownership, so the blueprint lives at least as long as the reference
    // does.
    ref.blueprint = it->second;
    return true;
}

std::string AnimatorControllerType::Print(const void* target) const {
    const auto& ref = *static_cast<const AnimatorControllerRef*>(target);
    return ref ? ref.blueprint->name : "none";
}

// Works as the controller version does, but `target` must point to a shared pointer to a const
// clip.
bool AnimationClipType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    auto& clip = *static_cast<std::shared_ptr<const AnimationClip>*>(target);
    if (value.IsNull()) {
        clip.reset();
        return true;
    }
    if (!value.IsString() || !ctx.content) {
        return ctx.Fail("expected an animation clip name");
    }
    auto it = ctx.content->clips.find(value.AsString());
    if (it == ctx.content->clips.end()) {
        return ctx.Fail("no animation clip named \"" + value.AsString() + "\"");
    }
    clip = it->second;
    return true;
}

std::string AnimationClipType::Print(const void* target) const {
    const auto& clip = *static_cast<const std::shared_ptr<const AnimationClip>*>(target);
    return clip ? clip->name : "none";
}

} // namespace detail

// ---- Animator -----------------------------------------------------------------------

void Animator::Awake() {
    // A state entered before Awake, for instance through Play, is kept rather than replaced by the
    // default.
    if (controller && stateName.empty()) {
        if (const auto* initial =
                controller.blueprint->FindState(controller.blueprint->defaultState)) {
            Enter(*initial);
        }
    }
}

// A trigger waits until a transition takes it or ResetTrigger drops it; changing state does not
// clear it. It is stored once, so setting it twice before it is taken fires a single transition.
void Animator::SetTrigger(const std::string& trigger) {
    if (std::find(pendingTriggers.begin(), pendingTriggers.end(), trigger) ==
        pendingTriggers.end()) {
        pendingTriggers.push_back(trigger);
    }
}

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase(pendingTriggers, trigger);
}

void Animator::SetBool(const std::string& name, bool value) {
    flags[name] = value;
}

// A flag that was never set reads as false, so a transition with "value": false can fire before
// any call to SetBool.
bool Animator::GetBool(const std::string& name) const {
    auto it = flags.find(name);
    return it != flags.end() && it->second;
}

// Enters the state without regard to transitions, and restarts it from time 0 if it is already the
// current one. Waiting triggers stay. An unknown name is logged and the current state goes on.
void Animator::Play(const std::string& name) {
    if (!controller) {
        return;
    }
    if (const auto* s = controller.blueprint->FindState(name)) {
        Enter(*s);
    } else {
        Log::Error("Animator.Play: no state \"" + name + "\" at " + Path());
    }
}

// Keeps the address of `next`, which must therefore belong to the controller's blueprint and not
// be a temporary. The time is reset before Apply, which samples at stateTime, so the opening pose
// shows at once instead of one update later.
void Animator::Enter(const AnimatorControllerBlueprint::State& next) {
    state = &next;
    stateName = next.name;
    stateTime = 0;
    Apply();
}

// Takes at most one transition per call, the first in list order that is ready, so the order in
// the content is the priority.
bool Animator::TryTransitions() {
    for (const auto& tr : controller.blueprint->transitions) {
        if (tr.from != "*" && tr.from != stateName) {
            continue;
        }
        // A trigger transition may lead back to the current state and restart it. A flag
        // transition may not: the flag stays set, so a "*" transition would re-enter the state on
        // each update and hold its time near 0. The flag is consulted only when there is no
        // trigger.
        if (!tr.trigger.empty()) {
            auto it = std::find(pendingTriggers.begin(), pendingTriggers.end(), tr.trigger);
            if (it == pendingTriggers.end()) {
                continue;
            }
            pendingTriggers.erase(it); // a trigger is used up by the transition it fires
        } else if (GetBool(tr.boolName) != tr.boolValue || tr.to == stateName) {
            continue;
        }
        if (const auto* s = controller.blueprint->FindState(tr.to)) {
            Enter(*s);
            return true;
        }
    }
    return false;
}

// Answers 0 when an update is wanted at once and `never` when the animator can rest. Anything
// Update would act on has to be covered here, or it could wait unnoticed.
double Animator::NextUpdateDue() const {
    if (!controller || !state) {
        return never;
    }
    // A looping clip of length 0 is a still pose that Enter has already applied, so it asks for
    // nothing. A one-shot clip runs until its length, and one with a "next" stays due even at its
    // end, because an update must still make the change: with length 0, the time 0 is not below
    // the length, yet "next" has to be entered.
    if (const AnimationClip* clip = state->clip.get();
        clip &&
        (clip->loop ? clip->length > 0 : stateTime < clip->length || !state->next.empty())) {
        return 0;
    }
    // A transition that would fire (as TryTransitions decides; a trigger no transition of
    // this state takes waits without keeping the screen awake).
    for (const auto& tr : controller.blueprint->transitions) {
        if (tr.from != "*" && tr.from != stateName) {
            continue;
        }
        // Has to stay in step with the conditions in TryTransitions, but only looks: the trigger
        // is left waiting for Update to take.
        const bool ready = tr.trigger.empty()
                               ? GetBool(tr.boolName) == tr.boolValue && tr.to != stateName
                               : std::find(pendingTriggers.begin(), pendingTriggers.end(),
                                           tr.trigger) != pendingTriggers.end();
        if (ready) {
            return 0;
        }
    }
    return never;
}

void Animator::Update() {
    if (!controller || !state) {
        return;
    }
    // Comes before the clip and speed are read, since it may change the state. A state entered
    // here already advances by this frame's time.
    TryTransitions();
    const double dt = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const AnimationClip* clip = state->clip.get();
    float pace = state->speed;
    // Clips already short enough, and loops, keep their pace. With a calm fade of 0.1 s, a clip of
    // 0.5 s runs five times as fast, so a frame of 0.02 s moves it by 0.1 s. The state's own speed
    // still multiplies this.
    if (Motion::Calm() && clip && !clip->loop && clip->length > Motion::calmFadeSeconds) {
        pace *= clip->length / Motion::calmFadeSeconds; // the whole clip in a tenth of a second
    }
    stateTime += static_cast<float>(dt) * pace;
    // The end pose is applied before "next" is entered; otherwise a frame that steps over the end
    // would leave the objects short of it. At 0.24 of 0.25, a step of 0.02 is cut back from 0.26
    // to 0.25, and the extra 0.01 is not carried into the next state.
    if (clip && !clip->loop && stateTime >= clip->length) {
        stateTime = clip->length;
        Apply();
        if (!state->next.empty()) {
            if (const auto* s = controller.blueprint->FindState(state->next)) {
                Enter(*s);
            }
        }
        return;
    }
    // fmod keeps the sign of the time, so running backwards needs the second step: with length 2,
    // a time of -0.2 stays -0.2 and then becomes 1.8. A length of 0 is left out because fmod would
    // give NaN.
    if (clip && clip->loop && clip->length > 0) {
        stateTime = std::fmod(stateTime, clip->length);
        if (stateTime < 0) {
            stateTime += clip->length;
        }
    }
    Apply();
}

// Under calm motion a move takes the value where the clip leaves the object seen: its end
// when the clip ends visible (a panel coming in), else its start (a panel going away fades
// where it stood).
float CalmMoveTime(const AnimationClip& clip) {
    // A loop has no end to settle at, so its moves hold the opening pose.
    if (clip.loop) {
        return 0;
    }
    // One alpha track that ends at 0, on whichever target, is enough to count as going away. Alpha
    // keys [0, 1] and [0.2, 0] in a clip of 0.2 s give 0 at the end, so a slide in the same clip
    // stays at its start while the panel fades.
    for (const AnimationTrack& track : clip.tracks) {
        if (track.property == AnimationTrack::Property::Alpha &&
            Sample(track.keys, clip.length, false) <= 0) {
            return 0;
        }
    }
    return clip.length;
}

// Writes absolute values, not offsets, so applying the same time twice gives the same pose. When
// two tracks set the same property of one object, the later in the list wins.
void Animator::Apply() {
    if (!state || !state->clip) {
        return;
    }
    const bool calm = Motion::Calm();
    const float restTime = calm ? CalmMoveTime(*state->clip) : 0;
    for (const AnimationTrack& track : state->clip->tracks) {
        // Looked up on each call, so a child that appears later is picked up. A missing one skips
        // its own track and the others still run.
        Object* target = track.target == "." ? &GetObject() : GetObject().FindChild(track.target);
        if (!target) {
            continue;
        }
        // Under calm motion, position and scale hold one fixed time while alpha and active go on
        // following stateTime, so a panel still fades and switches.
        const bool moves = track.property != AnimationTrack::Property::Alpha &&
                           track.property != AnimationTrack::Property::Active;
        const float at = calm && moves ? restTime : stateTime;
        const float x = Sample(track.keys, at, false);
        const float y = Sample(track.keys, at, true);
        switch (track.property) {
        case AnimationTrack::Property::PositionX:
            target->rect.position.x = x;
            break;
        case AnimationTrack::Property::PositionY:
            // Single-number tracks keep their value in x, even when it moves the object along y.
            target->rect.position.y = x;
            break;
        case AnimationTrack::Property::Position:
            target->rect.position = {x, y};
            break;
        case AnimationTrack::Property::Scale:
            target->rect.scale = {x, y};
            break;
        case AnimationTrack::Property::Alpha:
            target->rect.alpha = x;
            break;
        case AnimationTrack::Property::Active:
            // An "active" track on "." changes nothing. For a child, the eased value has to pass
            // 0.5: from false at 0 to true at 1, it turns on just after the midpoint.
            if (target != &GetObject()) {
                target->SetActive(x > 0.5f);
            }
            break;
        }
    }
}

} // namespace engine
