/*
 * Turns SIGINT and SIGTERM into bytes on a non-blocking pipe whose read end the platform polls,
 * and arms a SIGALRM deadline on the first of them. take_over makes the pipe, prepares the
 * last-resort line and installs the SIGALRM handler once, then takes each signal still at its
 * default action; give_back restores only those it took. take_request drains the pipe, and
 * request_fd is -1 until take_over has made it.
 */
#include "toolkit/platform/wayland/quit_signal_pipe.h"

#include "toolkit/base/diagnostic.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <utility>

namespace toolkit::wayland::quit_signals {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
constexpr unsigned kGraceSeconds = 3;

int g_pipe[2] = {-1, -1}; // read end, write end
bool g_taken[std::size(kSignals)] = {};
std::atomic<int> g_first_signal{0};
// Filled in before any handler is installed, because snprintf may not run inside a signal handler.
char g_last_resort_message[160];

// Runs in the signal handler: only async-signal-safe calls.
void end_at_once(int)
{
    diagnose_at_once(g_last_resort_message);
    // The exit status follows the shell's rule of 128 plus the signal number, e.g. 130 after
    // SIGINT.
    _exit(128 + g_first_signal.load());
}

void on_signal(int signal_number)
{
    // Saved and restored so the interrupted code sees its own errno after the write.
    int saved = errno;
    char byte = static_cast<char>(signal_number);
    // A full pipe already holds a request.
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
    int none = 0;
    // Only the signal that moves g_first_signal away from 0 arms the alarm, so a second SIGINT
    // neither restarts the grace period nor changes the exit status.
    if (g_first_signal.compare_exchange_strong(none, signal_number))
        alarm(kGraceSeconds);
    errno = saved;
}

void install(int signal_number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

} // namespace

bool take_over()
{
    if (g_pipe[0] < 0) {
        if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        std::snprintf(g_last_resort_message, sizeof g_last_resort_message,
                      "still running %u s after a quit request; ending at once", kGraceSeconds);
        install(SIGALRM, end_at_once);
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        // Skips a signal that is ignored or handled by someone else, unless an earlier call took
        // it, in which case it is installed again.
        if (current.sa_handler != SIG_DFL && !g_taken[i])
            continue;
        install(kSignals[i], on_signal);
        g_taken[i] = true;
    }
    return true;
}

void give_back()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (std::exchange(g_taken[i], false))
            install(kSignals[i], SIG_DFL);
    }
}

int request_fd() { return g_pipe[0]; }

bool take_request()
{
    bool requested = false;
    char bytes[16];
    while (g_pipe[0] >= 0 && read(g_pipe[0], bytes, sizeof bytes) > 0)
        requested = true;
    return requested;
}

} // namespace toolkit::wayland::quit_signals
