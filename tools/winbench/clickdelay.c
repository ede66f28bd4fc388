/* The cost of a mixer buffer size: plays the menu music on a loop through SDL_mixer, as the
 * game does, and a click at 40 random moments, and reports how long each click waits for
 * the mixer (from Mix_PlayChannel to the start of the buffer it is first mixed into, plus
 * that buffer's own length, which the device plays before the click's last sample is out;
 * a sound card adds its own latency on top), how often the mixer woke, and the CPU of every
 * thread but the main one over the run (the scheduler's nanoseconds).
 *   clickdelay CONTENT_DIR FREQUENCY CHANNELS SAMPLES [SECONDS]
 * Prints one line: frequency, channels, samples, buffer_ms, wakeups_per_s, click_ms_median,
 * click_ms_max, audio_cpu_pct. */
#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static SDL_atomic_t callbacks;
static SDL_atomic_t armed;      /* a click was started and not yet mixed */
static volatile Uint64 mixedAt; /* performance counter at the start of that buffer */

static void postmix(void* udata, Uint8* stream, int len) {
    (void)udata;
    (void)stream;
    (void)len;
    SDL_AtomicAdd(&callbacks, 1);
    if (SDL_AtomicGet(&armed) == 2) { /* started before this buffer began */
        mixedAt = SDL_GetPerformanceCounter();
        SDL_AtomicSet(&armed, 0);
    }
}

static long long others_ns(void) {
    long long total = 0;
    char path[256];
    DIR* dir = opendir("/proc/self/task");
    struct dirent* entry;
    pid_t self = getpid();
    while (dir && (entry = readdir(dir))) {
        if (entry->d_name[0] == '.' || atoi(entry->d_name) == self)
            continue;
        snprintf(path, sizeof path, "/proc/self/task/%s/schedstat", entry->d_name);
        FILE* f = fopen(path, "r");
        long long ns = 0;
        if (f && fscanf(f, "%lld", &ns) == 1)
            total += ns;
        if (f)
            fclose(f);
    }
    if (dir)
        closedir(dir);
    return total;
}

static int cmp(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: clickdelay CONTENT_DIR FREQUENCY CHANNELS SAMPLES [SECONDS]\n");
        return 2;
    }
    const int freq = atoi(argv[2]), channels = atoi(argv[3]), samples = atoi(argv[4]);
    const double seconds = argc > 5 ? atof(argv[5]) : 10;
    char music[1024], click[1024];
    snprintf(music, sizeof music, "%s/sounds/music/menu.wav", argv[1]);
    snprintf(click, sizeof click, "%s/sounds/sfx/button.wav", argv[1]);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(freq, MIX_DEFAULT_FORMAT, channels, samples) != 0) {
        fprintf(stderr, "clickdelay: %s\n", SDL_GetError());
        return 1;
    }
    int gotFreq = 0, gotChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&gotFreq, &format, &gotChannels);
    Mix_Chunk *m = Mix_LoadWAV(music), *c = Mix_LoadWAV(click);
    if (!m || !c) {
        fprintf(stderr, "clickdelay: %s\n", Mix_GetError());
        return 1;
    }
    Mix_SetPostMix(postmix, NULL);
    Mix_PlayChannel(0, m, -1);
    SDL_Delay(500);
    const double freqCounter = (double)SDL_GetPerformanceFrequency();
    const int clicks = 40;
    double delays[40];
    const long long ns0 = others_ns();
    const int cb0 = SDL_AtomicGet(&callbacks);
    const Uint64 t0 = SDL_GetPerformanceCounter();
    srand(7);
    for (int i = 0; i < clicks; ++i) {
        SDL_Delay((Uint32)(seconds * 1000 / clicks * (0.5 + (double)rand() / RAND_MAX)));
        SDL_LockAudio(); /* the mixer's own lock: the click and the mark land between buffers */
        Mix_PlayChannel(1, c, 0);
        SDL_AtomicSet(&armed, 2);
        const Uint64 started = SDL_GetPerformanceCounter();
        SDL_UnlockAudio();
        while (SDL_AtomicGet(&armed) != 0)
            SDL_Delay(1);
        delays[i] = (double)(mixedAt - started) / freqCounter * 1000 + 1000.0 * samples / gotFreq;
    }
    const double elapsed = (double)(SDL_GetPerformanceCounter() - t0) / freqCounter;
    const long long ns1 = others_ns();
    const int cb1 = SDL_AtomicGet(&callbacks);
    qsort(delays, clicks, sizeof delays[0], cmp);
    printf("frequency=%d channels=%d samples=%d buffer_ms=%.1f wakeups_per_s=%.1f "
           "click_ms_median=%.1f "
           "click_ms_max=%.1f audio_cpu_pct=%.3f\n",
           gotFreq, gotChannels, samples, 1000.0 * samples / gotFreq, (cb1 - cb0) / elapsed,
           (delays[clicks / 2 - 1] + delays[clicks / 2]) / 2, delays[clicks - 1],
           100.0 * (double)(ns1 - ns0) / 1e9 / elapsed);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
