/*
 * Opens the game's window through SDL and links it to the engine: it turns SDL events into engine
 * input and pauses, paces the frames, draws them and feeds the sound. Init must succeed before
 * anything else is called, since the other methods use the window, renderer and painter it makes.
 * PumpEvents carries input in, Present builds a draw list and paints it only when its signature
 * changed or a redraw was asked for, and WaitForNextFrame sleeps until the next frame or event.
 * The pacer links these steps: input wakes it, Present tells it whether something was drawn, and
 * once it calls the screen still the wait may stretch to the engine's next due step. Injected
 * clicks and pointer moves go through SDL's own queue, so they take the same path as a real mouse.
 */
#include "backend/sdl/SdlBackend.h"

#include "backend/sdl/AudioMirror.h"
#include "backend/sdl/DecodedAhead.h"
#include "backend/sdl/DrawList.h"
#include "backend/sdl/FontLibrary.h"
#include "backend/sdl/FontMeasurer.h"
#include "backend/sdl/FramePacer.h"
#include "backend/sdl/Letterbox.h"
#include "backend/sdl/Painter.h"
#include "backend/sdl/PngFile.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StartupTrace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/PointerTracker.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace backend {
namespace {

// The keys the game reads besides the back key.
std::optional<engine::KeyCode> GameKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_F1:
        return engine::KeyCode::F1;
    case SDLK_TAB:
        return engine::KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::KeyCode::Return;
    case SDLK_UP:
        return engine::KeyCode::UpArrow;
    case SDLK_DOWN:
        return engine::KeyCode::DownArrow;
    case SDLK_LEFT:
        return engine::KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return engine::KeyCode::RightArrow;
    case SDLK_v:
        return engine::KeyCode::V;
    default:
        // Other keys come back empty and PumpEvents queues nothing for them. Escape is among them:
        // PumpEvents handles it before asking here, and a repeat of a held Escape ends here and is
        // dropped.
        return std::nullopt;
    }
}

// The keys that go on acting while held down. PumpEvents passes their repeats on, while F1, Return
// and V count once per press.
bool IsMoveKey(engine::KeyCode key) {
    return key == engine::KeyCode::Tab || key == engine::KeyCode::UpArrow ||
           key == engine::KeyCode::DownArrow || key == engine::KeyCode::LeftArrow ||
           key == engine::KeyCode::RightArrow;
}

// Seconds on SDL's performance counter. The zero point is arbitrary, so only differences between
// two calls mean anything.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// An unset variable and an empty one look the same to the callers: both mean the default.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Reads a size such as "540x960" and leaves `size` alone when it returns false. The trailing %c
// catches leftovers: "540x960" fills two values and passes, "540x960p" fills three and "540" only
// one, so both are refused. The lower limits match the minimum size Init gives the window.
bool ParseSize(const std::string& text, WindowSize& size) {
    int w = 0;
    int h = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 90 || h < 160 ||
        w > 16384 || h > 16384) {
        return false;
    }
    size = {w, h};
    return true;
}

// Whether to ask for a GPU renderer when KISAH_RENDERER is not set: yes on Android and iOS, no
// elsewhere.
bool PhoneDefaults() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return true;
#else
    return false;
#endif
}

// Why the application counts as paused; it resumes when none is left.
enum PauseReason : unsigned { focusLost = 1, minimized = 2, background = 4 };

class SdlWindowBackend final : public engine::Backend {
public:
    ~SdlWindowBackend() override;

    bool Init(const std::filesystem::path& contentRoot, std::string& error);

    bool IsHeadless() const override { return false; }
    void Attach(engine::Engine& engine) override;
    bool PumpEvents(engine::Engine& engine) override;
    double NextFrameDelta() override;
    double IdleSleep() const override { return lastIdleSleep; }
    void Present(engine::Engine& engine) override;
    void InjectClick(engine::Engine& engine, engine::Button& button) override;
    void InjectPointer(engine::Engine& engine, engine::ui::PointerPhase phase,
                       engine::Vec2 canvasPoint) override;
    bool Screenshot(engine::Engine& engine, const std::string& file, std::string& error) override;
    void WaitForNextFrame(double longestSleep) override;

private:
    // Where the canvas lies in the renderer's output, and output pixels per window point.
    struct Geometry {
        // In output pixels, not window points; on a high-density display the two differ.
        Viewport viewport;
        PointScale pixels;
    };
    Viewport CurrentViewport() const;
    Geometry CurrentGeometry() const;
    engine::Vec2 WindowToCanvas(int x, int y) const;
    void PointerDown(engine::Engine& engine, engine::Vec2 point);
    void PointerUp(engine::Engine& engine, engine::Vec2 point);
    void WindowEvent(engine::Engine& engine, const SDL_WindowEvent& event);
    void SetPauseReason(engine::Engine& engine, unsigned reason, bool on);
    void EnsureFonts();
    void SetIcon();
    float Measure(const std::string& text, int fontSize, bool bold);

    // Window and renderer are owned here as plain pointers. They stay null until Init makes them,
    // so the destructor can tell how far a failed Init came.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    std::unique_ptr<Painter> painter;
    // Rebuilt from the engine for each shown frame, and by Screenshot too.
    DrawList drawList;
    AudioMirror audio;
    FramePacer pacer;
    // Posted to SDL's queue when another thread hands the engine work, so a sleeping loop
    // wakes for it; 0 when SDL had no event type to spare.
    Uint32 wakeEvent = 0;
    // Once the screen is still: when the engine next has something due (infinity: nothing
    // but input), and how long the last wait slept.
    double idleUntil = 0;
    double idleSlept = 0;
    // What IdleSleep reports for the current frame; NextFrameDelta moves it here from idleSlept.
    double lastIdleSleep = 0;
    double startedAt = 0;
    // Signature of the list last put on the screen. An equal one means the same picture, and
    // Present then skips the drawing.
    std::uint64_t lastSignature = 0;
    // Forces a draw even when the signature is unchanged, for changes the list cannot show: a
    // resized or restored window, lost textures, a screenshot. It starts true so that the first
    // frame is drawn whatever its signature.
    bool redraw = true;
    // While the window is minimized or hidden, Present draws nothing but still keeps the sound in
    // step.
    bool hidden = false;
    bool firstPresented = false;
    // Set before the one attempt to open the sound device, so a failure is not tried again every
    // frame.
    bool audioTried = false;
    bool fontsLocated = false;
    std::filesystem::path contentRoot;
    // Holds a result from Init until EnsureFonts takes it; get() may be called only once, which
    // fontsLocated guards.
    std::future<FontFiles> fontLookup;
    bool sdlStarted = false;
    bool ttfStarted = false;
    // PauseReason bits that hold right now; zero means the application runs.
    unsigned pauseReasons = 0;
    engine::ui::PointerTracker pointer;
};

// Takes things down in the reverse order of their dependence: textures before the renderer, the
// renderer before its window, fonts before TTF_Quit, and SDL itself last. It also cleans up after
// an Init that stopped halfway.
SdlWindowBackend::~SdlWindowBackend() {
    // Still valid only when nobody needed a font. The lookup thread must finish before the
    // libraries are shut down.
    if (fontLookup.valid()) {
        fontLookup.wait();
    }
    audio.Close();
    // Both callbacks hold `this`, so the engine's text code must forget them before this object is
    // gone.
    engine::Text::SetMeasurer(nullptr);
    engine::Text::SetLineHeightQuery(nullptr);
    // The painter's textures belong to the renderer, so they have to be destroyed while it still
    // exists.
    painter.reset();
    DropDecodedAhead(); // a window closed before its first frame
    fonts.Clear();
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    if (ttfStarted) {
        TTF_Quit();
    }
    if (sdlStarted) {
        SDL_Quit();
    }
}

// Returns false with `error` set when video, the window or both kinds of renderer fail; whatever
// was already made is left for the destructor. Fonts that fail to start are only logged, and the
// game runs on without them.
bool SdlWindowBackend::Init(const std::filesystem::path& root, std::string& error) {
    startedAt = Now();
    contentRoot = root;
    // Looking the fonts up (fontconfig) runs while the window opens.
    fontLookup = std::async(std::launch::async, [root] { return LocateFonts(root); });
    const std::string rendererSetting = Setting("KISAH_RENDERER");
    // Unset takes the platform's default. Any value but exactly "gpu" means software, so "GPU"
    // gives the software renderer and the warning below.
    const bool gpu = rendererSetting.empty() ? PhoneDefaults() : rendererSetting == "gpu";
    if (!rendererSetting.empty() && rendererSetting != "gpu" && rendererSetting != "software") {
        engine::Log::Warning("KISAH_RENDERER: \"" + rendererSetting +
                             "\" is neither gpu nor software; using software");
    }
    if (!gpu) {
        // Otherwise SDL shows the software-drawn window through an OpenGL texture, which
        // costs the start-up and memory of a GL driver (all on the CPU where it is emulated).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // With this hint Android's back button arrives as the key SDLK_AC_BACK, which PumpEvents turns
    // into Escape, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Kisah");
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Windows: window sizes in points and the drawing in real pixels, as on macOS.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    // The hints above come first because SDL reads some of them only while it starts or creates
    // the window.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdlStarted = true;
    engine::StartupTrace::Mark("sdl-init");

    WindowSize size;
    // Without a usable KISAH_WINDOW the size follows the first display's usable area, and
    // WindowSize's own defaults serve when SDL cannot tell that either.
    if (!ParseSize(Setting("KISAH_WINDOW"), size)) {
        SDL_Rect usable{};
        size = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? InitialWindowSize(usable.w, usable.h)
                                                           : WindowSize{};
    }
    window = SDL_CreateWindow("Kisah", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, 90, 160);
    // SDL_RegisterEvents returns the highest Uint32 when it has no type left. wakeEvent then stays
    // 0 and Attach sets no waker.
    if (const Uint32 type = SDL_RegisterEvents(1); type != static_cast<Uint32>(-1)) {
        wakeEvent = type;
    }
    engine::StartupTrace::Mark("window");
    if (gpu) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            engine::Log::Warning(std::string("No GPU renderer (") + SDL_GetError() +
                                 "); drawing in software");
        }
    }
    // Reached with no renderer either because software was chosen or because the GPU one could not
    // be made.
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    engine::StartupTrace::Mark("renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // The software renderer may claim vsync, but nothing waits for the display there.
    pacer.SetVsync((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                   (info.flags & SDL_RENDERER_SOFTWARE) == 0);

    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
    } else {
        ttfStarted = true;
    }
    // The flag comes from the renderer that was really made, not from the setting, since a GPU
    // request may have ended in software.
    painter = std::make_unique<Painter>(renderer, fonts, (info.flags & SDL_RENDERER_SOFTWARE) != 0);

    // Only clicks, keys and window changes matter; motion would only wake idle frames.
    SDL_StopTextInput();
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERDOWN, SDL_IGNORE); // touches arrive as mouse events too
    SDL_EventState(SDL_FINGERUP, SDL_IGNORE);

    // Layout may measure text before the first frame is drawn, so both callbacks fetch the fonts
    // themselves through EnsureFonts.
    engine::Text::SetMeasurer([this](const std::string& text, int fontSize, bool bold) {
        return Measure(text, fontSize, bold);
    });
    engine::Text::SetLineHeightQuery([this](int fontSize, bool bold) {
        EnsureFonts();
        return LabelLineSkip(ttfStarted ? &fonts : nullptr, fontSize, bold);
    });

    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    engine::Log::Info("Window " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " (" + std::to_string(outputWidth) + "x" + std::to_string(outputHeight) +
                      " pixels), " + info.name + " renderer, vsync " +
                      (pacer.VsyncTrusted() ? "on" : "off"));
    engine::StartupTrace::Mark("backend-ready");
    return true;
}

// The first caller waits here for the lookup Init started; later calls return at once. It must run
// before anything measures or draws text.
void SdlWindowBackend::EnsureFonts() {
    if (!fontsLocated) {
        fontsLocated = true;
        fonts.SetFiles(fontLookup.valid() ? fontLookup.get() : LocateFonts(contentRoot));
    }
}

// After the first frame: the icon is a sprite, and the sprites are indexed by the content
// check, which may still run while the window opens.
void SdlWindowBackend::SetIcon() {
    if (const engine::Sprite* icon = engine::Resources::FindSprite("icons/heart")) {
        std::string error;
        if (SDL_Surface* surface = LoadPng(icon->file.string(), error)) {
            // SDL keeps its own copy of the icon, so the surface can be freed right after.
            SDL_SetWindowIcon(window, surface);
            SDL_FreeSurface(surface);
        }
    }
}

float SdlWindowBackend::Measure(const std::string& text, int fontSize, bool bold) {
    EnsureFonts();
    // The font library is passed as null when SDL_ttf did not start.
    return LabelWidth(ttfStarted ? &fonts : nullptr, text, fontSize, bold);
}

// Asked afresh for each draw, so a resized window needs no stored size to be updated.
Viewport SdlWindowBackend::CurrentViewport() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return FitCanvas(w, h);
}

// Mouse positions come in window points while the canvas is fitted to output pixels, so both sizes
// are read together to convert between them.
SdlWindowBackend::Geometry SdlWindowBackend::CurrentGeometry() const {
    int windowW = 0;
    int windowH = 0;
    int outputW = 0;
    int outputH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    return Geometry{FitCanvas(outputW, outputH),
                    PixelsPerPoint(windowW, windowH, outputW, outputH)};
}

engine::Vec2 SdlWindowBackend::WindowToCanvas(int x, int y) const {
    const Geometry geometry = CurrentGeometry();
    // The half aims at the middle of the point. With 2 pixels per point, x = 10 covers pixels 20
    // and 21, and 10.5 * 2 = 21 is the line between them. InjectClick's floor(21 / 2) leads back
    // to 10.
    return geometry.viewport.ToCanvas({(static_cast<float>(x) + 0.5f) * geometry.pixels.x,
                                       (static_cast<float>(y) + 0.5f) * geometry.pixels.y});
}

void SdlWindowBackend::Attach(engine::Engine& engine) {
    // Without an event type of its own, posted work cannot cut a wait short; it is met when the
    // wait ends by itself.
    if (wakeEvent == 0) {
        return;
    }
    // SDL_PushEvent may be called from any thread, and wakes SDL_WaitEventTimeout.
    engine.SetPostWaker([type = wakeEvent] {
        SDL_Event event{};
        // The lambda holds a copy of the type and nothing of this object, so another thread
        // calling it reads no member.
        event.type = type;
        SDL_PushEvent(&event);
    });
}

double SdlWindowBackend::NextFrameDelta() {
    // Takes the sleep over and clears it, so each wait is reported for one frame only. Call this
    // once per frame.
    lastIdleSleep = std::exchange(idleSlept, 0.0);
    return pacer.BeginFrame(Now());
}

// Empties SDL's queue and returns false once the application should end. Events behind the quit
// are still handled.
bool SdlWindowBackend::PumpEvents(engine::Engine& engine) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (wakeEvent != 0 && event.type == wakeEvent) {
            continue; // posted work: the engine drains it this frame, at the pace it has
        }
        // Every event but the wake event ends the still state's long sleeps, even one the switch
        // below ignores.
        pacer.Wake();
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            open = false;
            break;
        case SDL_KEYDOWN:
            // Three cases in order: a first press of Escape or back, a first press of a game key,
            // and a repeat of a move key. Other repeats match none of them.
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                engine.QueueKeyDown(static_cast<int>(engine::KeyCode::Escape));
            } else if (const auto key = GameKey(event.key.keysym.sym); key && !event.key.repeat) {
                engine.QueueKeyDown(static_cast<int>(*key));
            } else if (key && IsMoveKey(*key)) {
                engine.QueueKeyDown(static_cast<int>(*key)); // a held arrow keeps moving
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                PointerDown(engine, WindowToCanvas(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                PointerUp(engine, WindowToCanvas(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion that arrives without a press is dropped, an injected Move included.
            if (pointer.IsDown()) {
                pointer.Move(engine, WindowToCanvas(event.motion.x, event.motion.y));
            }
            break;
        case SDL_WINDOWEVENT:
            WindowEvent(engine, event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // Both events set the same bit, so the second changes nothing. Only having fully returned
        // to the foreground clears it.
        case SDL_APP_DIDENTERBACKGROUND:
            SetPauseReason(engine, background, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPauseReason(engine, background, false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The picture's content did not change, so its signature would match; without the
            // redraw flag the screen would stay as the reset left it.
            painter->DropTextures();
            redraw = true;
            break;
        default:
            break;
        }
    }
    return open;
}

// Motion is only listened to while the pointer is down, so a mouse moving over a still
// screen wakes nothing.
void SdlWindowBackend::PointerDown(engine::Engine& engine, engine::Vec2 point) {
    SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    pointer.Down(engine, point);
}

void SdlWindowBackend::PointerUp(engine::Engine& engine, engine::Vec2 point) {
    pointer.Up(engine, point);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

void SdlWindowBackend::WindowEvent(engine::Engine& engine, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetPauseReason(engine, focusLost, true);
        // The release may go to another window, so the press is cancelled here and motion is
        // switched off as PointerUp would have done.
        pointer.Cancel(engine);
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetPauseReason(engine, focusLost, false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Minimized and hidden share one pause reason, so any of the events below that show the
        // window again clears it.
        hidden = true;
        pacer.SetHidden(true);
        SetPauseReason(engine, minimized, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        hidden = false;
        pacer.SetHidden(false);
        SetPauseReason(engine, minimized, false);
        redraw = true;
        break;
    default:
        // Resized, exposed, moved between screens: draw again.
        redraw = true;
        break;
    }
}

// The engine is told only when the set goes from empty to not empty or back. Losing focus (1) and
// then minimizing (2) gives 3 and a single pause; restoring leaves 1, still paused; regaining
// focus leaves 0 and resumes.
void SdlWindowBackend::SetPauseReason(engine::Engine& engine, unsigned reason, bool on) {
    const unsigned before = pauseReasons;
    pauseReasons = on ? (pauseReasons | reason) : (pauseReasons & ~reason);
    if ((before != 0) != (pauseReasons != 0)) {
        engine::Log::Debug(pauseReasons ? "Application paused" : "Application resumed");
        engine.SetPaused(pauseReasons != 0);
    }
}

// Runs once per frame: sound first, then the drawing if something changed, then the pacing that
// WaitForNextFrame relies on.
void SdlWindowBackend::Present(engine::Engine& engine) {
    // The sound device opens after the first frame is on screen: opening it can take a while.
    if (firstPresented && !audioTried) {
        audioTried = true;
        SetIcon();
        audio.Open();
    }
    // Outside the drawing branch on purpose: sound must follow the engine and its pauses even
    // while the window is hidden or the picture stands still.
    audio.Sync(engine, engine.IsPaused(), Now());

    bool presented = false;
    if (!hidden && ShowsFrame(engine)) {
        RecordShown(engine);
        if (!firstPresented) {
            engine::StartupTrace::Mark("first-step");
        }
        // The list is built even if nothing will be drawn, since its signature is what reveals a
        // change.
        drawList.Build(engine);
        if (redraw || drawList.Signature() != lastSignature) {
            EnsureFonts();
            if (!firstPresented) {
                engine::StartupTrace::Mark("fonts");
            }
            painter->Draw(drawList, CurrentViewport());
            if (!firstPresented) {
                engine::StartupTrace::Mark("drawn");
            }
            SDL_RenderPresent(renderer);
            presented = true;
            redraw = false;
            lastSignature = drawList.Signature();
            if (!firstPresented) {
                firstPresented = true;
                DropDecodedAhead(); // what the first frame did not draw
                engine::StartupTrace::Mark("presented");
                engine::StartupTrace::Report();
                engine::Log::Debug("First frame presented " +
                                   std::to_string(static_cast<int>((Now() - startedAt) * 1000)) +
                                   " ms after the window was asked for");
            }
        }
    }
    // Read before EndFrame, which may change it; the pair shows the moment the screen becomes
    // still.
    const bool wasStill = pacer.Still();
    const bool vsyncLost = pacer.EndFrame(presented, Now());
    // A still screen asks the engine when it next has work; a changing one draws at its pace.
    // The extra millisecond lands the wake-up past the due time, not a hair before it.
    idleUntil = pacer.Still() ? Now() + engine.SecondsUntilNextStep() + 0.001 : 0;
    // Only on the change to still, so the clean-up runs once per still spell and not on every idle
    // frame.
    if (pacer.Still() && !wasStill) {
        painter->KeepOnlyLastFrame();
#if defined(__GLIBC__)
        // What the previous screen (and, once, the start-up check) freed goes back to the
        // system rather than staying in the allocator's free lists.
        malloc_trim(0);
#endif
    }
    if (vsyncLost) {
        engine::Log::Info(
            "The display does not wait for vsync; frames are capped at 60 per second");
    }
}

// Sleeps out the pacer's frame time or, on a still screen, up to the engine's next due step, but
// no longer than `longestSleep`. Present must have run first, as it sets idleUntil.
void SdlWindowBackend::WaitForNextFrame(double longestSleep) {
    const double start = Now();
    double until = start + pacer.WaitBefore(start);
    if (pacer.Still() && idleUntil > until) {
        // With start 100, a pacer wait of 0.016, idleUntil 105 and longestSleep 2, this gives
        // max(100.016, min(105, 102)) = 102. A negative longestSleep counts as zero, and the
        // pacer's own wait is never shortened.
        until = std::max(until, std::min(idleUntil, start + std::max(0.0, longestSleep)));
    }
    // Loops because one wait is cut to an hour: idleUntil may be infinity, which could not be
    // turned into an int of milliseconds. A rest of half a millisecond or less is not slept.
    for (double wait = until - start; wait > 0.0005; wait = until - Now()) {
        // Wakes early when input arrives or work is posted, so either is handled at once.
        const double ms = std::ceil(std::min(wait, 3600.0) * 1000);
        // With a null event SDL leaves what arrived in the queue, so PumpEvents still finds it.
        if (SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(ms))) == 1) {
            break;
        }
    }
    idleSlept = Now() - start;
}

// Only queues the press and release; the click happens when PumpEvents next runs.
void SdlWindowBackend::InjectClick(engine::Engine&, engine::Button& button) {
    // The middle of the button, from canvas units to window points through the letterbox.
    const engine::Vec2 canvas = engine::Layout::WorldRect(button.GetObject()).Center();
    const Geometry geometry = CurrentGeometry();
    const PointScale pixels = geometry.pixels;
    const engine::Vec2 output = geometry.viewport.ToOutput(canvas);
    SDL_Event event{};
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    // Divides by the pixels per point to undo WindowToCanvas's scaling, and rounds down to the
    // point that contains the spot.
    event.button.x = static_cast<Sint32>(std::floor(output.x / pixels.x));
    event.button.y = static_cast<Sint32>(std::floor(output.y / pixels.y));
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Sends one phase per call. Whatever is neither Move nor Down becomes a release, and a Move takes
// effect only after a Down was handled.
void SdlWindowBackend::InjectPointer(engine::Engine&, engine::ui::PointerPhase phase,
                                     engine::Vec2 canvasPoint) {
    // From canvas units to window points through the letterbox, as InjectClick does.
    const Geometry geometry = CurrentGeometry();
    const PointScale pixels = geometry.pixels;
    const engine::Vec2 output = geometry.viewport.ToOutput(canvasPoint);
    const auto x = static_cast<Sint32>(std::floor(output.x / pixels.x));
    const auto y = static_cast<Sint32>(std::floor(output.y / pixels.y));
    SDL_Event event{};
    if (phase == engine::ui::PointerPhase::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        const bool down = phase == engine::ui::PointerPhase::Down;
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

// Draws the current state off screen and saves it as a PNG; returns false with `error` set if any
// step fails.
bool SdlWindowBackend::Screenshot(engine::Engine& engine, const std::string& file,
                                  std::string& error) {
    // The canvas at its own size, whatever the window's: drawn again into a texture.
    const int width = static_cast<int>(engine::Layout::canvasWidth);
    const int height = static_cast<int>(engine::Layout::canvasHeight);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = target && pixels && SDL_SetRenderTarget(renderer, target) == 0;
    if (ok) {
        EnsureFonts();
        drawList.Build(engine);
        // No offset and a scale of 1, so one canvas unit becomes one pixel and no black bars
        // appear.
        painter->Draw(drawList, Viewport{0, 0, 1});
        // Reads from the current target, so it has to come before the target is switched back to
        // the window.
        ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                                  pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
    }
    if (!ok) {
        error = SDL_GetError();
    }
    if (ok) {
        // SavePng accepts RGB24 or RGBA32, not the ARGB the pixels were read in; RGB24 also drops
        // the alpha.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB24, 0);
        ok = rgb && SavePng(rgb, file, error);
        // SavePng was not called in this case, so the error has to be set here; otherwise its own
        // message stands.
        if (!rgb) {
            error = SDL_GetError();
        }
        SDL_FreeSurface(rgb);
    }
    SDL_FreeSurface(pixels);
    if (target) {
        SDL_DestroyTexture(target);
    }
    // The painter last drew at the canvas's size for another target, so the next Present paints
    // the window again even if the list is the same.
    redraw = true;
    return ok;
}

} // namespace

// Returns null with `error` set when Init fails; destroying the half-made backend releases what it
// had opened.
std::unique_ptr<engine::Backend> CreateSdlBackend(const std::filesystem::path& contentRoot,
                                                  std::string& error) {
    auto backend = std::make_unique<SdlWindowBackend>();
    if (!backend->Init(contentRoot, error)) {
        return nullptr;
    }
    return backend;
}

} // namespace backend
