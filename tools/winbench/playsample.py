#!/usr/bin/env python3
"""Runs a program to its end and samples it every 50 ms: resident memory (VmRSS, and VmHWM,
the kernel's own peak) and CPU time. With --log and --still, the CPU is also reported for
each still screen: from FROM to TO seconds after the first log line containing the text.

  playsample.py [--log FILE] [--still NAME=TEXT]... [--from S] [--to S] -- command...

Prints one line of key=value pairs: peak_rss_kb, end_rss_kb, seconds, exit, and
cpu_NAME_pct per still screen (-1 when its line never came)."""
import argparse
import datetime
import os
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


def ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime
    except (OSError, IndexError):
        return -1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log")
    parser.add_argument("--still", action="append", default=[])
    parser.add_argument("--from", dest="start", type=float, default=4)
    parser.add_argument("--to", dest="end", type=float, default=14)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    hz = os.sysconf("SC_CLK_TCK")
    began = time.time()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []  # (wall time, cpu ticks)
    peak = end = 0
    while child.poll() is None:
        rss, hwm, cpu = status(child.pid, "VmRSS"), status(child.pid, "VmHWM"), ticks(child.pid)
        if rss > 0:
            end = rss
            peak = max(peak, rss, hwm)
        if cpu >= 0:
            samples.append((time.time(), cpu))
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

    def cpu_at(t):
        best = None
        for wall, cpu in samples:
            if wall <= t:
                best = (wall, cpu)
        return best

    for still in args.still:
        name, text = still.split("=", 1)
        t = at(text)
        value = -1.0
        if t is not None:
            a, b = cpu_at(t + args.start), cpu_at(t + args.end)
            if a and b and b[0] > a[0]:
                value = 100.0 * (b[1] - a[1]) / hz / (b[0] - a[0])
        out["cpu_%s_pct" % name] = "%.2f" % value
    print(" ".join("%s=%s" % kv for kv in out.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
