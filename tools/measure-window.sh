#!/usr/bin/env bash
# Measures the game in its window side by side with the Ren'Py demo, in one run, under a
# virtual X server: the time from process start to the first picture in the window and to
# the idle main menu, resident memory at the idle main menu, and CPU use there (the program
# and the X server), and a bare SDL window of the same size (tools/winbench/sdlmin.c, software
# renderer, drawing only when the window asks) as the floor. Then, for kisah only, where its
# start went (KISAH_TRACE_START, medians), the resident peak over a scripted play-through in
# the window (tests/scenarios/playthrough-en.scn: map, wardrobe, diamond shop, story, game
# over, success ending) and the CPU on each still screen (tools/winbench/still-screens.scn:
# main menu, episode map, wardrobe, a story line waiting for a tap). Prints one line per run,
# the medians and the load average; the figures go into docs/performance.md ("Window:
# start-up, memory, idle CPU").
#
#   tools/measure-window.sh [RUNS]          (5 runs of each by default)
#
# Needs: Xvfb, gcc with the X11 headers, a release build of kisah (built here when missing,
# or KISAH_BINARY=path), and Debian's Ren'Py demo for the comparison only:
#   apt-get install renpy renpy-demo
# Nothing of Ren'Py is copied into the repository: the demo runs from a temporary copy.
set -euo pipefail

runs=${1:-5}
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
idle=${IDLE_SECONDS:-10}
measure=${MEASURE_SECONDS:-10}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
work=$(mktemp -d -t kisah-window-bench.XXXXXX)
xvfb_pid=""

cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

kisah=${KISAH_BINARY:-$repo/build/release/kisah}
if [ -z "${KISAH_BINARY:-}" ]; then
    echo "building the release preset's kisah" >&2
    (cd "$repo" && cmake --preset release >/dev/null && cmake --build --preset release --target kisah -j4 >/dev/null)
fi
for tool in Xvfb gcc python3; do
    command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing" >&2; exit 2; }
done
if [ ! -x /usr/games/renpy ] || [ ! -d /usr/share/games/renpy/demo ]; then
    echo "measure-window: the Ren'Py demo is missing: apt-get install renpy renpy-demo" >&2
    exit 2
fi

gcc -O2 -Wall -o "$work/winprobe" "$here/winbench/winprobe.c" -lX11
gcc -O2 -Wall -o "$work/sdlmin" "$here/winbench/sdlmin.c" $(pkg-config --cflags --libs sdl2)

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1600x1400x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
# Neither program gets a sound card here; both mix into SDL's silent device.
export SDL_AUDIODRIVER=dummy

cp -a /usr/share/games/renpy/demo "$work/demo"
mkdir -p "$work/renpy-home" "$work/kisah-data"
renpy=(env HOME="$work/renpy-home" /usr/bin/python3 "$here/winbench/renpy_py311.py" "$work/demo")
game=("$kisah" --data "$work/kisah-data")

probe() { # probe REF OUT command...
    local ref=$1 out=$2
    shift 2
    sync
    sleep 2
    "$work/winprobe" ${ref:+-r "$ref"} ${out:+-o "$out"} -i "$idle" -m "$measure" -x "$xvfb_pid" -T 120 -t -- "$@" \
        2>>"$work/stderr.txt"
}

# The reference pictures of the idle main menus, from a first launch that is not counted
# (it also makes kisah's saved state and Ren'Py's caches, as for a returning player).
probe "" "$work/ref-kisah.ppm" "${game[@]}" >/dev/null
probe "" "$work/ref-renpy.ppm" "${renpy[@]}" >/dev/null

: >"$work/kisah.txt"
: >"$work/renpy.txt"
: >"$work/sdl.txt"
# The bare window at kisah's size (540x960 = 0.75 of sdlmin's 720x1280).
sdl=(env SDL_FRAMEBUFFER_ACCELERATION=0 "$work/sdlmin" 0.75 sw ondemand)
for i in $(seq "$runs"); do
    probe "" "" "${sdl[@]}" | tee -a "$work/sdl.txt" | sed 's/^/sdl    /'
    probe "$work/ref-kisah.ppm" "" "${game[@]}" | tee -a "$work/kisah.txt" | sed 's/^/kisah  /'
    probe "$work/ref-renpy.ppm" "" "${renpy[@]}" | tee -a "$work/renpy.txt" | sed 's/^/renpy  /'
done

# The play-through and the still screens, each from a first launch on saved state of its own.
rm -rf "$work/play-data" "$work/still-data"
python3 "$here/winbench/playsample.py" -- "$kisah" --script "$repo/tests/scenarios/playthrough-en.scn" \
    --data "$work/play-data" | tee "$work/play.txt" | sed 's/^/play   /'
python3 "$here/winbench/playsample.py" --log "$work/still.log" --still "menu=Scene loaded: mainMenu" \
    --still "map=Scene loaded: selectEpisode" --still "wardrobe=Scene loaded: wardrobe" \
    --still "story=Story scene1 starts" -- "$kisah" --script "$here/winbench/still-screens.scn" \
    --data "$work/still-data" --log "$work/still.log" | tee "$work/still.txt" | sed 's/^/still  /'
grep '^kisah start:' "$work/stderr.txt" | tail -n "$runs" >"$work/start.txt" || true

python3 - "$work/kisah.txt" "$work/renpy.txt" "$work/sdl.txt" "$work/start.txt" "$work/play.txt" "$work/still.txt" <<'EOF'
import statistics
import sys

def read(path):
    rows = []
    for line in open(path):
        row = dict(field.split("=", 1) for field in line.split())
        if "error" not in row:
            rows.append(row)
    return rows

def median(rows, key):
    values = [float(r[key]) for r in rows if float(r[key]) >= 0]
    return statistics.median(values) if values else float("nan")

kisah, renpy, sdl = read(sys.argv[1]), read(sys.argv[2]), read(sys.argv[3])
print()
print("median of %d / %d / %d runs" % (len(kisah), len(renpy), len(sdl)))
print("%-28s %12s %12s %10s %12s" % ("", "kisah", "Ren'Py demo", "ratio", "bare SDL"))
for key, label, scale in [("first_frame_ms", "first picture (ms)", 1), ("menu_ms", "idle main menu shown (ms)", 1),
                          ("rss_kb", "resident at idle menu (MiB)", 1 / 1024), ("cpu_pct", "idle CPU (% of one core)", 1),
                          ("server_cpu_pct", "X server CPU meanwhile (%)", 1)]:
    k, r = median(kisah, key) * scale, median(renpy, key) * scale
    ratio = "%.1fx" % (r / k) if k > 0 else "-"
    floor = median(sdl, key) * scale
    print("%-28s %12.1f %12.1f %10s %12.1f" % (label, k, r, ratio, floor))
print("windows: kisah %s, Ren'Py %s" % (kisah[0]["window"] if kisah else "?", renpy[0]["window"] if renpy else "?"))

moments = {}
for line in open(sys.argv[4]):
    for field in line.split(":", 1)[1].split():
        name, value = field.split("=")
        moments.setdefault(name, []).append(float(value))
if moments:
    print("kisah's start, ms from the fork (median of %d):" % len(next(iter(moments.values()))))
    print("  " + " ".join("%s=%.1f" % (name, statistics.median(values)) for name, values in
                          sorted(moments.items(), key=lambda item: statistics.median(item[1]))))
for path, label in [(sys.argv[5], "play-through"), (sys.argv[6], "still screens")]:
    for row in read(path):
        peak = int(row["peak_rss_kb"]) / 1024
        still = " ".join("%s %s %%" % (k[4:-4], v) for k, v in row.items() if k.startswith("cpu_"))
        print("%-14s peak resident %.1f MiB, exit %s%s" % (label, peak, row["exit"],
                                                          (", CPU: " + still) if still else ""))
EOF
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
