/*
 * Runs the built binary as a child process and judges it from outside, by exit code, output file
 * and screenshot. The fixture settles on a display and hands it to each child through Environment;
 * a test waits for the child to end, or for a line of its output, before it reads any result. For
 * the screenshot, Place and ExpectedAt work out from the content what a canvas point should show,
 * and PixelAt reads what it does show. The other tests send a signal, plant a fault in a copy of
 * the content, or leave the checking to a window script.
 */
#ifdef KISAH_HAVE_SDL
// The game in a real window, under an X server: the kisah binary runs a window script (the
// splash passes, a main-menu button is clicked through an injected pointer event) and writes
// a screenshot, whose pixels are checked against the main menu's layout. Without a display
// the test starts its own Xvfb and ends it afterwards.

#include "app/GameSession.h"
#include "backend/sdl/NineSlice.h"
#include "engine/Assets.h"
#include "engine/Blueprints.h"
#include "engine/ui/Layout.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. Xvfb gets the environment as it is, the game a
// filtered copy.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// tests/window holds the window scripts (the headless scenario run reads only tests/scenarios).
const fs::path windowDir = fs::path(__FILE__).parent_path().parent_path().parent_path() / "window";
// Stands after windowDir because objects at namespace scope are initialised in the order they are
// written within a file.
const fs::path scriptFile = windowDir / "main_menu.scn";

// A file that cannot be opened reads as an empty string, so the output can be polled before the
// child has created it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches PATH from left to right and returns the first executable match, or an empty string.
// Needed because posix_spawn, unlike posix_spawnp, does not search by itself.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// An Xvfb of our own; it picks a free display number itself and says which (-displayfd).
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        // The guard matters: kill with -1 would signal every process this user may signal. The
        // wait that follows reaps the server, so no zombie is left.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Starts the server and waits until it reports its display number, so a true result means that
    // clients can connect. On success display is set, as ":99" for the number 99; on failure error
    // says why.
    bool Start(std::string& display, std::string& error) {
        const std::string program = FindProgram("Xvfb");
        if (program.empty()) {
            error = "no DISPLAY and no Xvfb (scripts/install-deps installs xvfb)";
            return false;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            error = "pipe failed";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The close must come before the dup2: the read end often is descriptor 3 itself, and
        // closing it afterwards would take away the copy just made there. Descriptor 3 is the one
        // named to -displayfd.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The screen is larger than the 720x1280 the screenshot must have, so the window fits at
        // full size.
        std::vector<std::string> args = {program, "-displayfd",   "3",         "-screen",
                                         "0",     "1600x1400x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must not change or go before the
        // spawn.
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            // A failed spawn leaves pid unspecified; -1 keeps the destructor from signalling some
            // other process.
            pid = -1;
            ::close(fds[0]);
            error = "cannot start Xvfb";
            return false;
        }
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        // The child alone now holds the write end, so a server that dies ends the read at once.
        // Otherwise the loop stops at the newline after the number, or when ten seconds pass
        // without a byte.
        while (::poll(&ready, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(fds[0]);
        // Reached by a server that died and by one that stayed silent; the destructor ends the
        // latter.
        if (number.empty()) {
            error = "Xvfb did not start";
            return false;
        }
        display = ":" + number;
        return true;
    }

private:
    pid_t pid = -1;
};

// kisah as a child process with its own environment and its output in a file; a run that
// hangs is killed.
class Kisah {
public:
    // Starts the game at once. The extra entries, written NAME=value, take the place of inherited
    // ones with the same name; whether the start worked is told by Started.
    Kisah(const std::vector<std::string>& arguments,
          const std::vector<std::string>& extraEnvironment, fs::path outputFile)
        : outputFile(std::move(outputFile)) {
        std::vector<std::string> args = {KISAH_BINARY};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // The name keeps its "=", so DISPLAY does not match a longer name that begins with it.
            // For an entry without "=", npos + 1 wraps to 0: the empty name matches any extra
            // entry, and the inherited one is dropped.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(
                    extraEnvironment.begin(), extraEnvironment.end(),
                    [&](const std::string& x) { return x.compare(0, name.size(), name) == 0; })) {
                environment.push_back(entry);
            }
        }
        // Added after the filter, so a name stands once in the list; with two entries it would be
        // open which of them the child finds.
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> envp;
        for (auto& e : environment) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The member is meant, hence this->: the parameter of the same name has already been moved
        // from.
        posix_spawn_file_actions_addopen(&actions, 1, this->outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard error is a copy of the descriptor just opened, not a second opening of the
        // file, so both share one write position and do not overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid, KISAH_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // Ends a child that was not waited for, or not in time, so a failed test leaves no game
    // running.
    ~Kisah() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool Started() const { return pid > 0; }
    std::string Output() const { return ReadFile(outputFile); }
    void Signal(int signal) const {
        if (pid > 0) {
            ::kill(pid, signal);
        }
    }
    // True once the output holds the text (within the timeout, while the process runs).
    bool WaitForOutput(const std::string& text, std::chrono::seconds timeout) const {
        // A steady clock, so a change of the system time neither cuts the wait short nor draws it
        // out.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            // Reads the whole file again on each turn, so text that arrives in pieces is still
            // found.
            if (Output().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit code (128 + signal for a signal), or -1 when it had to be killed.
    int Wait(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        // With WNOHANG waitpid gives 0 while the child still runs. Check Started before calling
        // this: without a child the loop is skipped and the untouched status reads as exit code 0.
        while (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return -1; // the destructor kills it
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The child is reaped and its number may be given to another process, so the destructor
        // must not signal it.
        pid = -1;
        // A game ended by SIGSEGV, 11, gives 139, which cannot be taken for the codes 0 and 2 the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    fs::path outputFile;
    pid_t pid = -1;
};

// Plain ints, so that differences can be negative and a product of two channels, up to 65025,
// fits.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Lets a failed colour check print both colours as numbers.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Reads one pixel of a surface of any pixel size up to four bytes. The point must lie inside the
// surface, as nothing here checks it.
Rgb PixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 pixel = 0;
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel;
    // Copies as many bytes as a pixel has, three for the screenshot's RGB24; the rest of the value
    // stays 0.
    std::memcpy(&pixel, p, surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return {r, g, b};
}

// Reads the first six hex digits, so "#FCE8E6" gives 252, 232, 230, and digits after them are
// ignored. Text that is too short or lacks the "#" gives white, which as a tint changes nothing.
Rgb ParseColour(const std::string& hex) {
    if (hex.size() < 7 || hex[0] != '#') {
        return {255, 255, 255};
    }
    return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
            std::stoi(hex.substr(5, 2), nullptr, 16)};
}

// Where the main menu's layout puts an image, and what it shows there: worked out from the
// content itself, so the test follows changes of art and layout.
struct PlacedImage {
    std::string path;
    engine::Rect rect;
    // Null for an image without a sprite, which shows its plain tint. Not owned here.
    const engine::Sprite* sprite = nullptr;
    Rgb tint{255, 255, 255};
};

// Follows a path such as "Canvas/PlayButton" down the blueprints, placing each object inside the
// rectangle of the one before. The first sibling with a matching name is taken and no other is
// tried; false means that a name was not found, and out is then unchanged.
bool Place(const std::vector<engine::ObjectBlueprint>& objects, const std::string& path,
           const engine::Rect& parent, engine::Vec2 parentScale, PlacedImage& out) {
    const auto slash = path.find('/');
    // Without a slash the position is npos and substr gives the whole path: this is the last name.
    const std::string first = path.substr(0, slash);
    for (const auto& blueprint : objects) {
        if (blueprint.name != first) {
            continue;
        }
        const engine::Rect rect = engine::Layout::Place(parent, blueprint.rect, parentScale);
        // Scales multiply on the way down, so a button scaled by 0.5 in a panel scaled by 0.5
        // stands at 0.25.
        const engine::Vec2 scale{parentScale.x * blueprint.rect.scale.x,
                                 parentScale.y * blueprint.rect.scale.y};
        if (slash != std::string::npos) {
            return Place(blueprint.children, path.substr(slash + 1), rect, scale, out);
        }
        out.rect = rect;
        for (const auto& component : blueprint.components) {
            if (component.fields.IsObject()) {
                if (const auto* sprite = component.fields.Find("sprite");
                    sprite && sprite->IsString()) {
                    // Where several components name a sprite, the last one counts; the same goes
                    // for the colour below.
                    out.sprite = engine::Resources::FindSprite(sprite->AsString());
                }
                if (const auto* colour = component.fields.Find("color");
                    colour && colour->IsString()) {
                    out.tint = ParseColour(colour->AsString());
                }
            }
        }
        return true;
    }
    return false;
}

// The colour the image shows at a canvas point: its sprite's pixel there (through the
// nine-slice when it has borders), tinted. False where the sprite is not opaque.
bool ExpectedAt(const PlacedImage& image, engine::Vec2 point, Rgb& colour) {
    // Stays white when there is no sprite, so the result is the tint itself.
    Rgb base{255, 255, 255};
    if (image.sprite) {
        SDL_Surface* loaded = IMG_Load(image.sprite->file.c_str());
        if (!loaded) {
            return false;
        }
        SDL_Surface* art = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Stretches the whole picture over the rectangle: a point halfway across art 600 wide
        // falls on column 300. A sliced sprite replaces both values below.
        float u = (point.x - image.rect.x) / image.rect.width * static_cast<float>(art->w);
        float v = (point.y - image.rect.y) / image.rect.height * static_cast<float>(art->h);
        if (image.sprite->IsSliced()) {
            const auto pieces =
                backend::NineSlice(static_cast<float>(art->w), static_cast<float>(art->h),
                                   {image.sprite->borderLeft, image.sprite->borderTop,
                                    image.sprite->borderRight, image.sprite->borderBottom},
                                   image.rect, 1);
            for (int i = 0; i < pieces.count; ++i) {
                const auto& piece = pieces.pieces[i];
                // Inside a nine-slice the point is scaled within its own piece, since corners,
                // edges and centre are stretched by different amounts.
                if (piece.target.Contains(point)) {
                    u = piece.source.x +
                        (point.x - piece.target.x) / piece.target.width * piece.source.width;
                    v = piece.source.y +
                        (point.y - piece.target.y) / piece.target.height * piece.source.height;
                }
            }
        }
        // A point on the right or bottom edge gives the full width or height, one past the last
        // pixel.
        const int x = std::clamp(static_cast<int>(u), 0, art->w - 1);
        const int y = std::clamp(static_cast<int>(v), 0, art->h - 1);
        const auto* p = static_cast<const Uint8*>(art->pixels) + y * art->pitch + x * 4;
        base = {p[0], p[1], p[2]};
        // Through a pixel that is not opaque the things behind would show, and those are not
        // worked out here.
        const bool opaque = p[3] >= 250;
        SDL_FreeSurface(art);
        if (!opaque) {
            return false;
        }
    }
    // Each channel is multiplied by the tint and divided by 255: 200 under a tint of 128 becomes
    // 100, under 255 it stays 200.
    colour = {base.r * image.tint.r / 255, base.g * image.tint.g / 255,
              base.b * image.tint.b / 255};
    return true;
}

// Compares channel by channel, so a large error in one cannot hide behind two that match.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Gives a test an empty folder and a display. Kisah objects are locals of the test body and so are
// gone before TearDown deletes their output files; the fixture's own Xvfb ends after that, with
// the fixture.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kisah-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* current = std::getenv("DISPLAY");
        // A DISPLAY that is set but empty counts as none.
        if (current && *current) {
            display = current;
        } else {
            std::string error;
            ASSERT_TRUE(xvfb.Start(display, error)) << error;
        }
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir, ec);
    }

    // These entries replace variables of the same name that the test itself was started with.
    std::vector<std::string> Environment() const {
        return {"DISPLAY=" + display,
                // No sound card here: the mixer runs on SDL's silent device.
                "SDL_AUDIODRIVER=dummy",
                // Under the sanitizers: see the file for the one system library let off.
                "LSAN_OPTIONS=suppressions=" + (windowDir / "system-leaks.supp").string() +
                    ":print_suppressions=0"};
    }

    fs::path dir;
    std::string display;
    VirtualDisplay xvfb;
};

TEST_F(WindowTest, TheWindowPassesTheSplashTakesAClickAndDrawsTheMainMenuWhereItsLayoutSays) {
    const fs::path shot = dir / "main_menu.png";
    Kisah run({"--script", scriptFile.string(), "--screenshot", shot.string(), "--data",
               (dir / "data").string()},
              Environment(), dir / "output.txt");
    ASSERT_TRUE(run.Started());
    // The screenshot is read after the game has ended, when it can no longer be half written.
    ASSERT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Output();

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    // The picture must have the canvas's own size, because canvas points are used as pixel
    // positions below.
    EXPECT_EQ(image->w, 720);
    EXPECT_EQ(image->h, 1280);

    // Not blank: many colours, none covering most of the frame.
    std::map<int, int> counts;
    int samples = 0;
    // One pixel in 16 each way gives 45 * 80 = 3600 samples, so a colour found 3240 times or more
    // fails.
    for (int y = 0; y < image->h; y += 16) {
        for (int x = 0; x < image->w; x += 16) {
            const Rgb c = PixelAt(image, x, y);
            // Packs the three channels into one number to serve as the map's key.
            ++counts[(c.r << 16) | (c.g << 8) | c.b];
            ++samples;
        }
    }
    EXPECT_GT(counts.size(), 40u);
    for (const auto& [colour, count] : counts) {
        EXPECT_LT(count, samples * 9 / 10)
            << "one colour covers most of the frame: " << std::hex << colour;
    }

    // The layout's own places: the backdrop in a corner, the start button near its left end
    // (clear of its centred label).
    std::string error;
    const auto content = app::GameSession::LoadContent(KISAH_CONTENT_DIR, error);
    ASSERT_NE(content, nullptr) << error;
    // Points into content, which therefore has to stay alive to the end of the test.
    const engine::SceneBlueprint* menu = content->FindScene("mainMenu");
    ASSERT_NE(menu, nullptr);
    struct Probe {
        const char* path;
        std::vector<engine::Vec2> fractions; // candidate points, as fractions of its rectangle
    };
    const Probe probes[] = {
        {"Canvas/Background", {{0.01f, 0.01f}, {0.99f, 0.02f}, {0.02f, 0.98f}}},
        {"Canvas/PlayButton", {{0.06f, 0.45f}, {0.94f, 0.45f}, {0.5f, 0.2f}}},
    };
    for (const Probe& probe : probes) {
        PlacedImage placed;
        ASSERT_TRUE(Place(menu->roots, probe.path, engine::Layout::Canvas(), {1, 1}, placed))
            << "the main menu has no " << probe.path << " (the window test relies on it)";
        int checked = 0;
        for (const engine::Vec2 f : probe.fractions) {
            const engine::Vec2 point{placed.rect.x + placed.rect.width * f.x,
                                     placed.rect.y + placed.rect.height * f.y};
            Rgb expected;
            // Transparent places, such as rounded corners, are passed over and do not count as
            // checked.
            if (!ExpectedAt(placed, point, expected)) {
                continue;
            }
            const Rgb found = PixelAt(image, static_cast<int>(point.x), static_cast<int>(point.y));
            // The tolerance leaves room for filtering and rounding when the picture is drawn
            // scaled.
            EXPECT_TRUE(Near(found, expected, 12))
                << probe.path << " at " << point.x << "," << point.y << ": expected " << expected
                << ", found " << found;
            ++checked;
        }
        // Without this a picture with no opaque candidate point would pass with nothing compared.
        EXPECT_GE(checked, 2) << probe.path << ": too few opaque points to check";
    }
    SDL_FreeSurface(image);
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheGameThroughItsQuitPath) {
    // SDL turns a termination request into the same quit event as the window's close button.
    Kisah game({"--data", (dir / "data").string()}, Environment(), dir / "play.txt");
    ASSERT_TRUE(game.Started());
    // The signal has to wait for this line: before SDL has installed its handler, SIGTERM would
    // simply kill the process and Wait would give 143.
    ASSERT_TRUE(game.WaitForOutput("Scene loaded: splash", std::chrono::seconds(30)))
        << game.Output();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0) << game.Output();
    EXPECT_NE(game.Output().find("Application quit"), std::string::npos) << game.Output();
    // The data folder did not exist before the run, so the file was made by this game.
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

// The window shows its first scene before the whole content is checked; a fault found by the
// rest of the check keeps the game from going past that scene, with the check's own message.
struct LateFault {
    // Also serves as the last part of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* file; // below the content folder
    const char* text; // what it becomes
    // Matched as the beginning of what follows "kisah: bad content: ", so an entry may stop where
    // further detail starts, as the picture's does after its colon.
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const LateFault& fault, std::ostream* out) {
    *out << fault.name;
}

class WindowLateFaultTest : public WindowTest, public ::testing::WithParamInterface<LateFault> {};

// The splash must have loaded and the main menu must not: the fault is found late, but before the
// game goes on.
TEST_P(WindowLateFaultTest, StopsTheGameAtTheSplash) {
    const fs::path content = dir / "content";
    fs::copy(KISAH_CONTENT_DIR, content,
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const fs::path broken = content / GetParam().file;
    fs::remove(broken); // a link to the shipped file: write a file of its own
    std::ofstream(broken) << GetParam().text;

    Kisah game({"--content", content.string(), "--data", (dir / "data").string()}, Environment(),
               dir / "bad.txt");
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 2) << game.Output();
    const std::string output = game.Output();
    EXPECT_NE(output.find("Scene loaded: splash"), std::string::npos) << output;
    EXPECT_NE(output.find(std::string("kisah: bad content: ") + GetParam().message),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("Scene loaded: mainMenu"), std::string::npos) << output;
}

// One fault of each kind: a story that jumps to a missing block, a picture that does not decode
// and a scene that names an unknown sprite.
INSTANTIATE_TEST_SUITE_P(
    Faults, WindowLateFaultTest,
    ::testing::Values(
        LateFault{"AStory", "stories/scene3.json",
                  R"({"start": "A", "blocks": {"A": [{"jump": "Nowhere"}]}})",
                  "content/stories/scene3.json: /blocks/A/0/jump: no block \"Nowhere\""},
        LateFault{"APicture", "sprites/backgrounds/classroom.png", "not a picture",
                  "content/sprites/backgrounds/classroom.png: "},
        LateFault{"AScene", "scenes/gameOver.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "no/such"}]}]})",
                  "content/scenes/gameOver.json: /objects/0/components/0/sprite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, APurchaseWaitsOnTheStoresPromptWhichTakesTheTaps) {
    Kisah run({"--script", (windowDir / "purchase_prompt.scn").string(), "--data",
               (dir / "data").string()},
              Environment(), dir / "purchase.txt");
    ASSERT_TRUE(run.Started());
    // The script does the checking inside the game, so its verdict arrives as the exit code.
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Output();
}

} // namespace

#endif
