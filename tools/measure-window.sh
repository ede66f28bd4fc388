#!/usr/bin/env bash
# Measures the game in its window side by side with the Ren'Py demo, in one run, under a
# virtual X server: the time from process start to the first picture in the window and to
# the idle main menu, resident memory at the idle main menu, and CPU use there (the program
# and the X server), and a bare SDL window of the same size (tools/winbench/sdlmin.c, software
# renderer, drawing only when the window asks) as the floor. Then, for kisah only, where its
# start went (KISAH_TRACE_START, medians), the resident peak over a scripted play-through in
# the window (tests/scenarios/playthrough-en.scn: map, wardrobe, diamond shop, story, game
# over, success ending) and the CPU on each still screen (tools/winbench/still-screens.scn:
# main menu, episode map, wardrobe, a story line waiting for a tap, a dialog over it), with the
# music playing and muted, RUNS times each, beside the bare SDL window over the same span. The
# still screens' CPU is the scheduler's own time of every thread (/proc/PID/task/*/schedstat,
# nanoseconds), which sees the hundredths of a percent that 10 ms clock ticks cannot. Prints
# one line per run, the medians and the load average; the figures go into
# docs/performance.md ("Window: start-up, memory, idle CPU").
#
#   tools/measure-window.sh [RUNS]          (5 runs of each by default)
#   STILL_ONLY=1 tools/measure-window.sh    only the still screens and the bare window (no
#                                           Ren'Py needed)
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
still_only=${STILL_ONLY:-}
if [ -z "$still_only" ] && { [ ! -x /usr/games/renpy ] || [ ! -d /usr/share/games/renpy/demo ]; }; then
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

: >"$work/kisah.txt"
: >"$work/renpy.txt"
: >"$work/sdl.txt"
: >"$work/play.txt"
: >"$work/start.txt"
# The bare window at kisah's size (540x960 = 0.75 of sdlmin's 720x1280).
sdl=(env SDL_FRAMEBUFFER_ACCELERATION=0 "$work/sdlmin" 0.75 sw ondemand)
if [ -z "$still_only" ]; then
    cp -a /usr/share/games/renpy/demo "$work/demo"
    # The reference pictures of the idle main menus, from a first launch that is not counted
    # (it also makes kisah's saved state and Ren'Py's caches, as for a returning player).
    probe "" "$work/ref-kisah.ppm" "${game[@]}" >/dev/null
    probe "" "$work/ref-renpy.ppm" "${renpy[@]}" >/dev/null

    for i in $(seq "$runs"); do
        probe "" "" "${sdl[@]}" | tee -a "$work/sdl.txt" | sed 's/^/sdl    /'
        probe "$work/ref-kisah.ppm" "" "${game[@]}" | tee -a "$work/kisah.txt" | sed 's/^/kisah  /'
        probe "$work/ref-renpy.ppm" "" "${renpy[@]}" | tee -a "$work/renpy.txt" | sed 's/^/renpy  /'
    done

    # The play-through, from a first launch on saved state of its own.
    rm -rf "$work/play-data"
    python3 "$here/winbench/playsample.py" -- "$kisah" --script "$repo/tests/scenarios/playthrough-en.scn" \
        --data "$work/play-data" | tee "$work/play.txt" | sed 's/^/play   /'
    grep '^kisah start:' "$work/stderr.txt" | tail -n "$runs" >"$work/start.txt" || true
fi

# The still screens, with the music and muted (the mute button's saved "Mute"), each run from
# a first launch on saved state of its own, interleaved with the bare window over a span as
# long as one screen's.
(printf 'set pref int Mute 1\nrestart\n'; cat "$here/winbench/still-screens.scn") >"$work/still-muted.scn"
: >"$work/still.txt"
: >"$work/still-muted.txt"
: >"$work/bare.txt"
still() { # still SCRIPT
    rm -rf "$work/still-data" "$work/still.log"
    python3 "$here/winbench/playsample.py" --log "$work/still.log" --still "menu=Scene loaded: mainMenu" \
        --still "map=Scene loaded: selectEpisode" --still "wardrobe=Scene loaded: wardrobe" \
        --still "story=Story scene1 starts" --still "dialog=Story scene1 starts@16" -- "$kisah" \
        --script "$1" --data "$work/still-data" --log "$work/still.log"
}
for i in $(seq "$runs"); do
    still "$here/winbench/still-screens.scn" | tee -a "$work/still.txt" | sed 's/^/still  /'
    still "$work/still-muted.scn" | tee -a "$work/still-muted.txt" | sed 's/^/muted  /'
    python3 "$here/winbench/playsample.py" --span "bare=4:14" --stop 15 -- "${sdl[@]}" \
        | tee -a "$work/bare.txt" | sed 's/^/bare   /'
done

python3 - "$work/kisah.txt" "$work/renpy.txt" "$work/sdl.txt" "$work/start.txt" "$work/play.txt" \
    "$work/still.txt" "$work/still-muted.txt" "$work/bare.txt" <<'EOF'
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
if kisah or renpy or sdl:
    print("median of %d / %d / %d runs" % (len(kisah), len(renpy), len(sdl)))
print("%-28s %12s %12s %10s %12s" % ("", "kisah", "Ren'Py demo", "ratio", "bare SDL"))
for key, label, scale in [] if not (kisah and renpy) else [("first_frame_ms", "first picture (ms)", 1), ("menu_ms", "idle main menu shown (ms)", 1),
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
for row in read(sys.argv[5]):
    print("play-through   peak resident %.1f MiB, exit %s" % (int(row["peak_rss_kb"]) / 1024, row["exit"]))

# Idle CPU on each still screen, % of one core from the scheduler's time: the median of the
# runs, their range, and the threads of the run nearest the median.
bare = read(sys.argv[8])
for path, label in [(sys.argv[6], "with music"), (sys.argv[7], "muted")]:
    rows = [r for r in read(path) if r["exit"] == "0"]
    if not rows:
        continue
    print("idle CPU, %s (schedstat, %% of one core, median of %d runs that ended well):" %
          (label, len(rows)))
    screens = [k[4:-4] for k in rows[0] if k.startswith("cpu_")]
    for screen in screens:
        values = sorted(float(r["cpu_%s_pct" % screen]) for r in rows)
        mid = statistics.median(values)
        nearest = min(rows, key=lambda r: abs(float(r["cpu_%s_pct" % screen]) - mid))
        print("  %-9s %.3f (%.3f-%.3f)  %s" % (screen, mid, values[0], values[-1],
                                               nearest["threads_%s" % screen]))
if bare:
    values = sorted(float(r["cpu_bare_pct"]) for r in bare)
    print("  %-9s %.3f (%.3f-%.3f)  the bare SDL window, same span" %
          ("bare", statistics.median(values), values[0], values[-1]))
EOF
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
