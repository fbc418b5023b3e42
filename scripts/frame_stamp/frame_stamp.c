// Frame rate of the game's window without a change to the game: preloaded (LD_PRELOAD) into
// sortpuzzle by scripts/measure-frame-rate.sh, it wraps glfwSwapBuffers to stamp each frame,
// presses S (Start) through the game's own key callback at frame SP_STAMP_PRESS_FRAME, and
// once SP_STAMP_END seconds have passed since that press writes the frames per second between
// SP_STAMP_FROM and SP_STAMP_END seconds to the file SP_STAMP_OUT and ends the process.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;
typedef void (*KeyFn)(GLFWwindow*, int key, int scancode, int action, int mods);

enum { kKeyS = 83, kRelease = 0, kPress = 1 };

static KeyFn gameKey;
static long frame;
static double pressedAt = -1, firstStamp = -1, lastStamp = -1;
static long firstFrame, lastFrame;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double EnvSeconds(const char* name, double fallback) {
    const char* v = getenv(name);
    return v && *v ? atof(v) : fallback;
}

KeyFn glfwSetKeyCallback(GLFWwindow* window, KeyFn callback) {
    KeyFn (*real)(GLFWwindow*, KeyFn) =
        (KeyFn(*)(GLFWwindow*, KeyFn))dlsym(RTLD_NEXT, "glfwSetKeyCallback");
    gameKey = callback;  // the window open now: software GL opens a second one
    return real(window, callback);
}

void glfwSwapBuffers(GLFWwindow* window) {
    static void (*real)(GLFWwindow*);
    if (!real) real = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    real(window);
    const double now = Now();
    ++frame;
    const long press = (long)EnvSeconds("SP_STAMP_PRESS_FRAME", 30);
    if (frame == press && gameKey) {
        gameKey(window, kKeyS, 0, kPress, 0);
        pressedAt = now;
    }
    if (frame == press + 2 && gameKey) gameKey(window, kKeyS, 0, kRelease, 0);
    if (pressedAt < 0) return;
    const double since = now - pressedAt;
    if (since >= EnvSeconds("SP_STAMP_FROM", 7)) {
        if (firstStamp < 0) {
            firstStamp = now;
            firstFrame = frame;
        }
        lastStamp = now;
        lastFrame = frame;
    }
    if (since >= EnvSeconds("SP_STAMP_END", 17)) {
        const char* path = getenv("SP_STAMP_OUT");
        FILE* out = path ? fopen(path, "w") : stderr;
        if (out) {
            const double span = lastStamp - firstStamp;
            fprintf(out, "%.2f %ld\n", span > 0 ? (double)(lastFrame - firstFrame) / span : 0.0,
                    lastFrame - firstFrame);
            if (out != stderr) fclose(out);
        }
        _exit(0);
    }
}
