#!/usr/bin/env python3
"""Runs a program to its end and samples it every 50 ms: resident memory (VmRSS, and VmHWM,
the kernel's own peak) and CPU time, the latter from the scheduler's own accounting of every
thread (/proc/PID/task/*/schedstat, nanoseconds on a CPU), which sees what 10 ms clock ticks
cannot. With --log and --still, the CPU is also reported for each still screen: from FROM to
TO seconds after the first log line containing the text (TEXT@S: S seconds after it), as a
share of one core, and by thread. With --span NAME=FROM:TO, the same from FROM to TO seconds after the start (a program
without a log, such as the bare SDL window); --stop S ends the program (SIGTERM) after S s.

  playsample.py [--log FILE] [--still NAME=TEXT]... [--span NAME=FROM:TO]... [--from S]
                [--to S] [--stop S] -- command...

Prints one line of key=value pairs: peak_rss_kb, end_rss_kb, seconds, exit, cpu_NAME_pct per
still screen or span (-1 when its line never came) and threads_NAME (each thread's share,
name:percent, the busiest first)."""
import argparse
import datetime
import os
import signal
import subprocess
import sys
import time


def status(pid, key):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def threads(pid):
    """Nanoseconds on a CPU so far, by thread id: (name, ns)."""
    out = {}
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return out
    for tid in tids:
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                ns = int(f.read().split()[0])
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
        except (OSError, IndexError, ValueError):
            continue
        out[tid] = ("main" if tid == str(pid) else name, ns)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log")
    parser.add_argument("--still", action="append", default=[])
    parser.add_argument("--span", action="append", default=[])
    parser.add_argument("--from", dest="start", type=float, default=4)
    parser.add_argument("--to", dest="end", type=float, default=14)
    parser.add_argument("--stop", type=float, default=0)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    began = time.time()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []  # (wall time, {tid: (name, ns)})
    peak = end = 0
    while child.poll() is None:
        rss, hwm = status(child.pid, "VmRSS"), status(child.pid, "VmHWM")
        if rss > 0:
            end = rss
            peak = max(peak, rss, hwm)
        cpu = threads(child.pid)
        if cpu:
            samples.append((time.time(), cpu))
        if args.stop and time.time() - began >= args.stop:
            child.send_signal(signal.SIGTERM)
            child.wait()
            break
        time.sleep(0.05)
    out = {"peak_rss_kb": peak, "end_rss_kb": end, "seconds": "%.1f" % (time.time() - began),
           "exit": child.returncode}
    lines = []
    if args.log and os.path.exists(args.log):
        lines = open(args.log, errors="replace").read().splitlines()

    def at(text):
        # Log lines start "YYYY-MM-DD HH:MM:SS.mmm": local wall-clock time.
        for line in lines:
            if text in line:
                stamp = datetime.datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
                return stamp.timestamp()
        return None

    def sample_at(t):
        best = None
        for sample in samples:
            if sample[0] <= t:
                best = sample
        return best

    def measure(name, t0, t1):
        value, shares = -1.0, ""
        a, b = sample_at(t0), sample_at(t1)
        if a and b and b[0] > a[0]:
            seconds = b[0] - a[0]
            # A thread that ended between the samples is lost; the still screens keep theirs.
            per = {}
            for tid, (thread, ns) in b[1].items():
                before = a[1].get(tid, (thread, 0))[1]
                per[thread] = per.get(thread, 0) + (ns - before)
            value = 100.0 * sum(per.values()) / 1e9 / seconds
            shares = ",".join("%s:%.3f" % (thread, 100.0 * ns / 1e9 / seconds)
                              for thread, ns in sorted(per.items(), key=lambda kv: -kv[1]) if ns > 0)
        out["cpu_%s_pct" % name] = "%.3f" % value
        out["threads_%s" % name] = shares or "-"

    for still in args.still:
        name, text = still.split("=", 1)
        text, _, later = text.partition("@")  # TEXT@S: the screen comes S seconds after it
        t = at(text)
        if t is not None and later:
            t += float(later)
        if t is None:
            measure(name, 0, 0)
        else:
            measure(name, t + args.start, t + args.end)
    for span in args.span:
        name, times = span.split("=", 1)
        t0, t1 = (float(x) for x in times.split(":"))
        measure(name, began + t0, began + t1)
    print(" ".join("%s=%s" % kv for kv in out.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
