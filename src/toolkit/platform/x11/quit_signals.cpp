/*
 * The signal handler writes the signal number as one byte into a pipe. A detached thread polls the
 * other end, sets g_requested, starts the grace deadline at the first byte and pushes SDL_QUIT
 * while the queue is marked open. take_over makes the pipe and thread once, then installs the
 * handlers; give_back restores only the signals taken.
 */
#include "toolkit/platform/x11/quit_signals.h"

#include "toolkit/base/diagnostic.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace toolkit::quit_signals {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
// How long a quit request may take before the process is ended without it.
constexpr std::chrono::seconds kGrace{3};

int g_pipe[2] = {-1, -1}; // read end, write end
std::atomic<bool> g_requested{false};
// Which signals carry our handler, so take_over may reinstall over its own and give_back resets
// only these.
bool g_taken[std::size(kSignals)] = {};

std::mutex g_queue_mutex;
bool g_queue_open = false; // guarded by g_queue_mutex

// Only write(2) and errno handling, which signal handlers may do; errno is restored for the code
// the signal interrupted. The write end is non-blocking, so a full pipe never stalls the handler.
void on_signal(int signal_number)
{
    int saved = errno;
    char byte = static_cast<char>(signal_number);
    // A full pipe already holds a request.
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

// The GUI thread did not get to the end in time: SDL may be waiting for an
// answer about a window that is gone. The signal's own action ends the process.
[[noreturn]] void end_at_once(int signal_number)
{
    char line[96];
    std::snprintf(line, sizeof line, "still running %lld s after a quit request; ending at once",
                  static_cast<long long>(kGrace.count()));
    diagnose_at_once(line);
    // Default action then raise: the process ends as the signal would end it. Should raise return,
    // _exit uses 128 plus the number, 143 for SIGTERM.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    _exit(128 + signal_number);
}

void forward_requests()
{
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline;
    int first_signal = 0;
    for (;;) {
        int timeout_ms = -1;
        if (deadline) {
            // Rounded up so that 0.4 ms left waits 1 ms; rounded down, poll would spin with a zero
            // timeout until the deadline.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0)
                end_at_once(first_signal);
            timeout_ms = static_cast<int>(left);
        }
        pollfd readable{g_pipe[0], POLLIN, 0};
        // A timeout or interrupted poll goes round again, which checks the deadline.
        if (poll(&readable, 1, timeout_ms) <= 0)
            continue;
        char byte;
        ssize_t count = read(g_pipe[0], &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        // End of file or a read error other than EINTR ends the thread.
        if (count <= 0)
            return;
        // Only the first request sets the deadline; later ones do not extend it.
        if (!deadline) {
            deadline = Clock::now() + kGrace;
            first_signal = byte;
        }
        g_requested = true;
        // Held while pushing, so no SDL_QUIT is pushed once set_event_queue_open(false) has
        // returned.
        std::lock_guard lock(g_queue_mutex);
        if (g_queue_open) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        }
    }
}

// errno when the pipe cannot be made.
int start_forwarding()
{
    // Close-on-exec keeps the pipe out of programs the process launches.
    if (pipe2(g_pipe, O_CLOEXEC) != 0)
        return errno;
    fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    std::thread(forward_requests).detach();
    return 0;
}

} // namespace

int take_over()
{
    // Static: the pipe and thread are made once per process, and a failure is answered on every
    // later call.
    static int started = start_forwarding();
    if (started != 0)
        return started;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        // A signal with another action, such as one ignored at start, is left alone unless the
        // handler there is ours.
        if (current.sa_handler != SIG_DFL && !g_taken[i])
            continue;
        struct sigaction ours {};
        ours.sa_handler = on_signal;
        // SA_RESTART resumes system calls the handler interrupts instead of failing them with
        // EINTR.
        ours.sa_flags = SA_RESTART;
        sigemptyset(&ours.sa_mask);
        sigaction(kSignals[i], &ours, nullptr);
        g_taken[i] = true;
    }
    return 0;
}

void give_back()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        // A taken signal had the default action before, so SIG_DFL is what it had.
        if (!std::exchange(g_taken[i], false))
            continue;
        struct sigaction original {};
        original.sa_handler = SIG_DFL;
        sigemptyset(&original.sa_mask);
        sigaction(kSignals[i], &original, nullptr);
    }
}

void set_event_queue_open(bool open)
{
    std::lock_guard lock(g_queue_mutex);
    g_queue_open = open;
}

// Reading and clearing in one step loses no request that arrives in between.
bool take_request() { return g_requested.exchange(false); }

} // namespace toolkit::quit_signals
