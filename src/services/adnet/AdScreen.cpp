/*
 * Draws the networks' ads as engine objects and keeps track of what is up. Present builds a
 * full-screen overlay and records it with its callback; from then on either the view's Update, the
 * close button or an outside caller reaches End, which clears the record, closes the overlay and
 * reports how it ended. Banners are independent of that: they live under one shared root and are
 * found by key. The record, the banner map and the language are static state that lasts until
 * Reset.
 */
#include "services/adnet/AdScreen.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Overlay.h"
#include "engine/Saturate.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <map>

namespace services::adnet {

// The overlay's own clock and controls; the screen's ending goes through AdScreen::End.
class AdScreenView : public engine::Component {
public:
    double startedAt = 0;
    double length = 0;
    bool countdown = false;
    // Filled for a rewarded ad alone; for an interstitial it stays empty and Update has no text to
    // refresh.
    engine::Ref<engine::Text> countdownText;

    void Update() override;
};

namespace {

const auto registration = engine::Register<AdScreenView>("AdScreenView");

// Phone points to canvas units: the 720-unit canvas is a 360-point wide phone.
constexpr float pointsToCanvas = 2.0f;

// At most one exists at a time. It owns the callback until End moves it out, so onEnd runs at most
// once.
struct Showing {
    engine::Ref<engine::Object> overlay;
    OnScreen what{};
    std::function<void(bool)> onEnd;
};
std::optional<Showing> showing;
// An entry can outlast its object, so a banner counts as drawn only when its key is present and
// its reference still holds.
std::map<std::string, engine::Ref<engine::Object>> banners;
engine::Ref<engine::Object> bannerRoot;

engine::Object* Child(engine::Object* parent, const char* name, engine::Vec2 anchorMin,
                      engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 position = {}) {
    engine::Object* child = engine::Engine::Get().CreateObject(name, parent);
    child->rect.anchorMin = anchorMin;
    child->rect.anchorMax = anchorMax;
    child->rect.size = size;
    child->rect.position = position;
    return child;
}

engine::Image* Fill(engine::Object* object, engine::Color color, bool blocks) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = blocks;
    return image;
}

engine::Text* Label(engine::Object* object, std::string text, int size, engine::Color color,
                    bool bold = false) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    return label;
}

constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color cream{1.0f, 0.94f, 0.75f, 1};

bool english = false;

// The ad screens' own words in the two languages.
struct Words {
    const char* id;
    const char* en;
    const char* operator()() const { return english ? en : id; }
};
constexpr Words rewardedTitle{"Video berhadiah", "Rewarded video"};
constexpr Words interstitialTitle{"Iklan layar penuh", "Full-screen ad"};
constexpr Words testNote{"Iklan uji, bukan iklan sungguhan", "A test ad, not a real one"};
constexpr Words watchHint{"Tonton sampai habis untuk hadiahnya", "Watch to the end for the reward"};
constexpr Words bannerBadge{"TEST AD · Iklan uji", "TEST AD · Test ad"};

// Rounds up, so 14.2 seconds left reads as 15 and the line reaches 0 only when the time is over; a
// negative rest is held at 0.
std::string CountdownLine(double remaining) {
    const int seconds = engine::SaturatingCast<int>(std::ceil(std::max(0.0, remaining)));
    return english
               ? "Reward in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds")
               : "Hadiah dalam " + std::to_string(seconds) + " detik";
}

// Of all the images built here, only the full-size background and the close control block taps:
// the first keeps them from the game below, the second receives its own click.
void BuildFullScreen(engine::Object* root, const ScreenSpec& screen, AdScreenView& view) {
    const bool rewarded = screen.kind == AdKind::Rewarded;
    const bool primary = screen.network == Network::Primary;
    // Primary ads are blue, secondary ads green, so a tester can tell the fallback apart.
    Fill(root, primary ? engine::Color{0.11f, 0.2f, 0.36f, 1} : engine::Color{0.1f, 0.3f, 0.22f, 1},
         true);
    engine::Object* panel = Child(root, "Panel", {0.5f, 0.45f}, {0.5f, 0.45f}, {600, 520});
    Fill(panel, {1, 1, 1, 0.1f}, false);
    Label(Child(panel, "Badge", {0.5f, 0.15f}, {0.5f, 0.15f}, {420, 70}), "TEST AD", 52, cream,
          true);
    Label(Child(panel, "Title", {0.5f, 0.42f}, {0.5f, 0.42f}, {560, 70}),
          rewarded ? rewardedTitle() : interstitialTitle(), 44, white, true);
    Label(Child(panel, "Subtitle", {0.5f, 0.6f}, {0.5f, 0.6f}, {560, 60}),
          std::string(rewarded ? "Rewarded video" : "Interstitial") + " · " +
              NetworkName(screen.network) + " network",
          28, white);
    Label(Child(panel, "Note", {0.5f, 0.82f}, {0.5f, 0.82f}, {560, 60}), testNote(), 26, cream);
    if (rewarded) {
        engine::Object* line = Child(root, "Countdown", {0.5f, 0.76f}, {0.5f, 0.76f}, {640, 60});
        view.countdownText = Label(line, CountdownLine(screen.length), 36, cream, true);
        Label(Child(root, "Hint", {0.5f, 0.81f}, {0.5f, 0.81f}, {640, 50}), watchHint(), 26, white);
    }
    // Anchors run from {0, 0} at the top left to {1, 1} at the bottom right, so {1, 0} is the top
    // right corner and the offset brings the control in from it.
    engine::Object* close = Child(root, "Close", {1, 0}, {1, 0}, {96, 96}, {-70, 70});
    Fill(close, {0, 0, 0, 0.45f}, true);
    Label(Child(close, "X", {0, 0}, {1, 1}, {0, 0}), "X", 48, white, true);
    auto* button = close->AddComponent<engine::Button>();
    // Closing by hand reports false, and so a rewarded ad closed this way earns nothing, however
    // little of it was left.
    button->AddListener(&view, [] { AdScreen::End(false); });
}

} // namespace

void AdScreenView::Update() {
    const double elapsed = engine::Time::UnscaledTime() - startedAt;
    if (auto* text = countdownText.Get()) {
        text->SetText(CountdownLine(length - elapsed));
    }
    // The margin absorbs the rounding of summed frame times, so the ad does not run one frame too
    // long. Keep this call last: End closes the overlay that this component belongs to.
    if (elapsed + timeEpsilon >= length) {
        AdScreen::End(true);
    }
}

// A record whose overlay no longer exists does not count, so it cannot block the next ad.
bool AdScreen::Busy() {
    return showing && showing->overlay;
}

bool AdScreen::Present(ScreenSpec screen) {
    if (Busy() || !engine::Engine::TryGet()) {
        return false;
    }
    const bool rewarded = screen.kind == AdKind::Rewarded;
    engine::Object* overlay = engine::Overlay::OpenEmpty(
        std::string(screen.network == Network::Primary ? "Primary" : "Secondary") +
        (rewarded ? "RewardedAd" : "InterstitialAd"));
    auto* view = overlay->AddComponent<AdScreenView>();
    view->startedAt = engine::Time::UnscaledTime();
    view->length = screen.length;
    view->countdown = rewarded;
    BuildFullScreen(overlay, screen, *view);
    // The callback is moved out only now, after everything else has been read from `screen`; the
    // log line below therefore reads the record instead.
    showing = Showing{overlay, OnScreen{screen.network, screen.kind}, std::move(screen.onEnd)};
    engine::Log::Info(std::string("Ad on screen: ") + NetworkName(showing->what.network) + " " +
                      AdKindName(showing->what.kind));
    return true;
}

bool AdScreen::End(bool completed) {
    if (!Busy()) {
        return false;
    }
    // The record is taken out and cleared before the callback runs. An onEnd that presents the
    // next ad finds the screen free, and one that calls End again just gets false.
    Showing ended = std::move(*showing);
    showing.reset();
    engine::Overlay::Close(ended.overlay.Get());
    engine::Log::Info(std::string("Ad ") + (completed ? "completed: " : "closed early: ") +
                      NetworkName(ended.what.network) + " " + AdKindName(ended.what.kind));
    if (ended.onEnd) {
        ended.onEnd(completed);
    }
    return true;
}

std::optional<OnScreen> AdScreen::Current() {
    if (!Busy()) {
        return std::nullopt;
    }
    return showing->what;
}

void AdScreen::ShowBanner(const std::string& key, Network network, AdKind kind, AdPosition position,
                          AdSize size) {
    engine::Engine* engine = engine::Engine::TryGet();
    // A second call with the same key leaves the drawn banner as it is, even with another place or
    // size; hide it first to change those.
    if (!engine || IsBannerDrawn(key)) {
        return;
    }
    // The root is made with the first banner and again after Reset has cleared the reference.
    if (!bannerRoot) {
        engine::Object* root = engine->CreateObject("AdBanners");
        root->rect.anchorMin = {0, 0};
        root->rect.anchorMax = {1, 1};
        root->rect.size = {0, 0};
        engine->MarkSurvivor(root);
        bannerRoot = root;
    }
    engine::Vec2 anchor{0.5f, 0.5f};
    switch (position) {
    case AdPosition::Top:
        anchor = {0.5f, 0};
        break;
    case AdPosition::Bottom:
        anchor = {0.5f, 1};
        break;
    case AdPosition::TopLeft:
        anchor = {0, 0};
        break;
    case AdPosition::TopRight:
        anchor = {1, 0};
        break;
    case AdPosition::BottomLeft:
        anchor = {0, 1};
        break;
    case AdPosition::BottomRight:
        anchor = {1, 1};
        break;
    case AdPosition::Center:
        break;
    }
    // Sizes arrive in points: a 320 by 50 banner becomes 640 by 100 canvas units.
    engine::Object* view = Child(bannerRoot.Get(), "Banner", anchor, anchor,
                                 {size.width * pointsToCanvas, size.height * pointsToCanvas});
    view->name = key;
    // Using the anchor as pivot keeps the banner inside the canvas: at Bottom, {0.5, 1}, its lower
    // edge lies on the canvas's lower edge instead of its centre.
    view->rect.pivot = anchor;
    // Banners are drawn, not clickable: they never take a tap meant for the game.
    const bool square = kind == AdKind::Square;
    Fill(view,
         network == Network::Primary ? engine::Color{0.11f, 0.2f, 0.36f, 0.96f}
                                     : engine::Color{0.1f, 0.3f, 0.22f, 0.96f},
         false);
    // A square gives its upper 40% to the badge and the rest to the note; a flat banner is all
    // badge.
    Label(Child(view, "Badge", {0, 0}, {1, square ? 0.4f : 1}, {0, 0}), bannerBadge(),
          square ? 44 : 34, cream, true);
    if (square) {
        Label(Child(view, "Note", {0, 0.4f}, {1, 1}, {0, 0}),
              std::string(NetworkName(network)) + " network · 300 × 250", 28, white);
    }
    banners[key] = view;
}

// An unknown key is ignored, so hiding a banner that was never drawn does no harm. The entry goes
// even when its object is already gone.
void AdScreen::HideBanner(const std::string& key) {
    auto it = banners.find(key);
    if (it == banners.end()) {
        return;
    }
    if (engine::Object* view = it->second.Get()) {
        engine::Destroy(view);
    }
    banners.erase(it);
}

bool AdScreen::IsBannerDrawn(const std::string& key) {
    auto it = banners.find(key);
    return it != banners.end() && it->second;
}

void AdScreen::SetEnglish(bool inEnglish) {
    english = inEnglish;
}

// Only references are dropped here, no object is destroyed, and a pending onEnd is discarded
// without being called.
void AdScreen::Reset() {
    english = false;
    showing.reset();
    banners.clear();
    bannerRoot.Reset();
}

} // namespace services::adnet
