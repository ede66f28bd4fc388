/* winprobe: starts a windowed program under X and reports, in milliseconds from the fork,
 * when its window first shows a picture (more than 1 % of the sampled pixels not black) and
 * when it first shows the reference picture (the program's idle screen, from -r; 99.5 % of
 * sampled pixels within 16 per channel), then its resident memory after an idle period and
 * its CPU use (and the X server's, with -x) over a measuring period.
 *
 *   winprobe [-r ref.ppm] [-o out.ppm] [-i idle_s] [-m measure_s] [-x server_pid]
 *            [-T timeout_s] -- command args...
 *
 * One line of key=value pairs on stdout. Times are -1 when the event never happened. The
 * idle period starts when the reference is on screen (or, without -r, at the first picture).
 * -o saves the window as it is at the end, e.g. to make the reference for later runs.
 * -t sets KISAH_TRACE_START in the program's environment to the fork's CLOCK_MONOTONIC time in
 * nanoseconds, so kisah prints where its start-up went, in milliseconds from the same fork.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreXErrors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0; /* the window may vanish between listing and reading it */
}

struct Picture {
    int width, height;
    unsigned char *rgb;
};

static int ReadPpm(const char *file, struct Picture *p) {
    FILE *f = fopen(file, "rb");
    int maxval = 0;
    if (!f) return -1;
    if (fscanf(f, "P6 %d %d %d", &p->width, &p->height, &maxval) != 3 || maxval != 255) {
        fclose(f);
        return -1;
    }
    fgetc(f);
    p->rgb = malloc((size_t)p->width * p->height * 3);
    size_t n = fread(p->rgb, 3, (size_t)p->width * p->height, f);
    fclose(f);
    return n == (size_t)p->width * p->height ? 0 : -1;
}

static void WritePpm(const char *file, XImage *image) {
    FILE *f = fopen(file, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char c[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
            fwrite(c, 1, 3, f);
        }
    fclose(f);
}

/* Fractions of sampled pixels (every 4th in both directions) that are not black and that
 * match the reference. */
static void Score(XImage *image, const struct Picture *ref, double *shown, double *matching) {
    long samples = 0, lit = 0, same = 0;
    const int comparable = ref && ref->width == image->width && ref->height == image->height;
    for (int y = 0; y < image->height; y += 4)
        for (int x = 0; x < image->width; x += 4) {
            unsigned long p = XGetPixel(image, x, y);
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            samples++;
            if (r > 8 || g > 8 || b > 8) lit++;
            if (comparable) {
                const unsigned char *q = ref->rgb + ((size_t)y * ref->width + x) * 3;
                if (abs(r - q[0]) <= 16 && abs(g - q[1]) <= 16 && abs(b - q[2]) <= 16) same++;
            }
        }
    *shown = samples ? (double)lit / samples : 0;
    *matching = samples ? (double)same / samples : 0;
}

/* The largest mapped top-level window: the program's. */
static Window FindWindow(Display *d, int *width, int *height) {
    Window root = DefaultRootWindow(d), parent, *children = NULL, best = 0;
    unsigned count = 0;
    long bestArea = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; i++) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if ((long)a.width * a.height > bestArea && a.width > 1 && a.height > 1) {
            bestArea = (long)a.width * a.height;
            best = children[i];
            *width = a.width;
            *height = a.height;
        }
    }
    if (children) XFree(children);
    return best;
}

static long StatusField(pid_t pid, const char *key) {
    char file[64], line[256];
    snprintf(file, sizeof file, "/proc/%d/status", (int)pid);
    FILE *f = fopen(file, "r");
    long value = -1;
    size_t length = strlen(key);
    if (!f) return -1;
    while (fgets(line, sizeof line, f))
        if (!strncmp(line, key, length) && line[length] == ':') {
            value = atol(line + length + 1);
            break;
        }
    fclose(f);
    return value;
}

/* User plus system time in clock ticks, from /proc/PID/stat (fields 14 and 15). */
static long CpuTicks(pid_t pid) {
    char file[64], text[4096];
    snprintf(file, sizeof file, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(file, "r");
    if (!f) return -1;
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = 0;
    char *p = strrchr(text, ')');
    if (!p) return -1;
    long user = 0, system = 0;
    int field = 3;
    for (char *word = strtok(p + 2, " "); word; word = strtok(NULL, " "), field++) {
        if (field == 14) user = atol(word);
        if (field == 15) {
            system = atol(word);
            break;
        }
    }
    return user + system;
}

int main(int argc, char **argv) {
    double idleSeconds = 10, measureSeconds = 10, timeoutSeconds = 60;
    const char *out = NULL;
    struct Picture ref = {0, 0, NULL};
    int haveRef = 0, trace = 0, option;
    pid_t server = 0;
    while ((option = getopt(argc, argv, "r:o:i:m:x:T:t")) != -1) {
        switch (option) {
        case 'r':
            if (ReadPpm(optarg, &ref)) {
                fprintf(stderr, "winprobe: cannot read %s\n", optarg);
                return 2;
            }
            haveRef = 1;
            break;
        case 'o': out = optarg; break;
        case 'i': idleSeconds = atof(optarg); break;
        case 'm': measureSeconds = atof(optarg); break;
        case 'x': server = (pid_t)atoi(optarg); break;
        case 'T': timeoutSeconds = atof(optarg); break;
        case 't': trace = 1; break;
        default: return 2;
        }
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: winprobe [-r ref.ppm] [-o out.ppm] [-i s] [-m s] [-x pid] [-T s] [-t] -- command...\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "winprobe: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);

    const double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        if (trace) {
            char ns[32];
            snprintf(ns, sizeof ns, "%.0f", start * 1e6);
            setenv("KISAH_TRACE_START", ns, 1);
        }
        execvp(argv[optind], argv + optind);
        _exit(127);
    }
    double mapped = -1, shown = -1, matched = -1;
    int width = 0, height = 0;
    Window window = 0;
    while (NowMs() - start < timeoutSeconds * 1e3) {
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            printf("error=exited status=%d\n", status);
            return 1;
        }
        window = FindWindow(display, &width, &height);
        if (window) {
            if (mapped < 0) mapped = NowMs() - start;
            XImage *image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
            if (image) {
                double lit = 0, same = 0;
                if (image->bits_per_pixel == 32) Score(image, haveRef ? &ref : NULL, &lit, &same);
                const double t = NowMs() - start;
                XDestroyImage(image);
                if (shown < 0 && lit > 0.01) shown = t;
                if (haveRef && same >= 0.995) {
                    matched = t;
                    break;
                }
                if (!haveRef && shown >= 0) break;
            }
        }
        usleep(2000);
    }

    usleep((useconds_t)(idleSeconds * 1e6));
    const long rss = StatusField(child, "VmRSS"), peak = StatusField(child, "VmHWM");
    const long threads = StatusField(child, "Threads");
    const long hz = sysconf(_SC_CLK_TCK);
    const long c0 = CpuTicks(child), s0 = server ? CpuTicks(server) : 0;
    const double m0 = NowMs();
    usleep((useconds_t)(measureSeconds * 1e6));
    const long c1 = CpuTicks(child), s1 = server ? CpuTicks(server) : 0;
    const double seconds = (NowMs() - m0) / 1e3;
    if (out && window) {
        XImage *image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image) {
            WritePpm(out, image);
            XDestroyImage(image);
        }
    }
    printf("mapped_ms=%.0f first_frame_ms=%.0f menu_ms=%.0f window=%dx%d rss_kb=%ld peak_kb=%ld threads=%ld "
           "cpu_pct=%.2f server_cpu_pct=%.2f\n",
           mapped, shown, matched, width, height, rss, peak, threads, 100.0 * (c1 - c0) / hz / seconds,
           server ? 100.0 * (s1 - s0) / hz / seconds : -1.0);
    fflush(stdout);
    kill(child, SIGTERM);
    for (int i = 0; i < 50; i++) {
        if (waitpid(child, NULL, WNOHANG) == child) return 0;
        usleep(100000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return 0;
}
