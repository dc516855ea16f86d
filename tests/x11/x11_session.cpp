/*
 * Runs a private Xvfb server plus an openbox window manager for tests. Start() spawns Xvfb with
 * -displayfd on a pipe, reads the chosen display number, exports DISPLAY and QT_QPA_PLATFORM, then
 * spawns openbox and polls the display until a window manager announces itself or 20 seconds pass.
 * The child pids live in xvfb_ and windowManager_, and the destructor terminates and reaps both.
 * Any failure leaves a message in reason_.
 */
#include "x11/x11_session.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace x11test {

namespace {

// Starts `argv[0]` from the PATH with `keepOpen` inherited; -1 when it cannot.
pid_t Spawn(const char *const argv[], int keepOpen = -1)
{
    const pid_t pid = fork();
    // Both the parent (child pid) and a failed fork (-1) return here, so callers see -1 on
    // failure.
    if (pid != 0)
        return pid;
    // Only the display's own pipe stays open in the child.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepOpen)
            close(fd);
    }
    execvp(argv[0], const_cast<char *const *>(argv));
    // _exit skips the parent's atexit handlers and destructors in the child; 127 is the shell's
    // "command not found" status.
    _exit(127);
}

void Stop(pid_t &pid)
{
    // Guards against kill(-1), which would signal every process we may signal, and kill(0), which
    // would signal our own group.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Exited(pid_t pid)
{
    // WNOHANG returns 0 while the child still runs.
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

// Whether a window manager runs on `display`: it announces itself with
// _NET_SUPPORTING_WM_CHECK on the root window.
bool WindowManagerRuns(const std::string &display)
{
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    bool runs = false;
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // A single WINDOW value is 4 bytes.
        runs = property != nullptr && xcb_get_property_value_length(property) == 4;
        std::free(property);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return runs;
}

} // namespace

X11Session::~X11Session()
{
    Stop(windowManager_);
    Stop(xvfb_);
}

bool X11Session::Start()
{
    // Xvfb picks a free display number and writes it to the pipe once it
    // accepts connections.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        reason_ = QStringLiteral("no pipe");
        return false;
    }
    const std::string fd = std::to_string(pipeEnds[1]);
    const char *const xvfb[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                                "-nolisten", "tcp", nullptr};
    xvfb_ = Spawn(xvfb, pipeEnds[1]);
    // Dropping our copy of the write end lets read() see end of file if Xvfb dies, instead of
    // waiting out the poll.
    close(pipeEnds[1]);
    std::string number;
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    // Reads one byte at a time up to the newline; "1\n" yields display ":1".
    while (number.empty() || number.back() != '\n') {
        if (poll(&waiting, 1, 20000) <= 0)
            break;
        char c = 0;
        if (read(pipeEnds[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty() || number.back() != '\n') {
        reason_ = QStringLiteral("Xvfb did not start (is the package xvfb installed?)");
        Stop(xvfb_);
        return false;
    }
    number.pop_back();
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    const char *const openbox[] = {"openbox", nullptr};
    windowManager_ = Spawn(openbox);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!WindowManagerRuns(display)) {
        const bool ended = Exited(windowManager_);
        if (ended || std::chrono::steady_clock::now() > deadline) {
            reason_ = QStringLiteral("openbox did not start (is the package openbox installed?)");
            // Exited() already reaped it, so the pid is cleared rather than signalled, since it
            // might have been reused.
            if (ended)
                windowManager_ = -1;
            // Xvfb keeps running here; the destructor stops it.
            Stop(windowManager_);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace x11test
