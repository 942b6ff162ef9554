// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and measures the time from its exec to the first window mapped on the
// X display, then ends it. Prints the milliseconds on stdout.
//   mapwait [--linger MS] PROGRAM [ARGS...]
// --linger keeps the program running that long after the map (so its first paint is
// done, for a peak memory measurement) before it is killed.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

int main(int argc, char *argv[])
{
    int first = 1;
    int lingerMs = 0;
    if (argc > 2 && std::strcmp(argv[1], "--linger") == 0) {
        lingerMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: mapwait [--linger MS] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwait: cannot open the display\n");
        return 2;
    }
    // Every window created or mapped anywhere: Qt maps its top-level window as a child of
    // the root when there is no window manager.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("mapwait: exec");
        _exit(127);
    }
    XEvent event;
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            break;
    }
    const auto mapped = std::chrono::steady_clock::now();
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(mapped - start).count());
    std::fflush(stdout);
    if (lingerMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return 0;
}
