// Start-up of the program against the reference window (reference_window.cpp),
// side by side in one run on an Xvfb of its own:
// - instructions to the first presented frame, under callgrind where the
//   machine has valgrind (repeatable on a shared machine): each run ends its
//   count as it returns from its first SDL_UpdateWindowSurfaceRects;
// - then, run natively several times (medians): the time from starting the
//   process to its window being mapped, the CPU time to its first presented
//   frame (where the first-frame probe, first_frame_probe.cpp, is given: it is
//   preloaded into both: all threads, ended ones included), the CPU time until
//   the window has settled (1 s after it was mapped: the program then has its
//   window icons and the ball's second frame too; read from the threads still
//   running then, so threads that have ended, as Pango's font-loading ones in
//   the reference, are not counted), the peak memory of the whole run, and the
//   CPU used in the 2 s after that with the window shown and idle (the program
//   animates its ball).
//
// Usage: xinglan_startup_comparison PROGRAM REFERENCE [RUNS [PROBE]]

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kSettleTime = 1s;
constexpr auto kIdleSpan = 2s;

// Ends the comparison: main says why, once every process it started is gone.
struct Failure {
    std::string why;
};

[[noreturn]] void fail(const std::string& why) { throw Failure{why}; }

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& display, bool quiet,
            const std::vector<std::string>& extra_environment = {})
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
            environment.push_back(*variable);
    }
    environment.push_back("DISPLAY=" + display);
    environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
    std::vector<char*> args, env;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (const std::string& variable : environment)
        env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + argv[0]);
    return pid;
}

// An Xvfb on a display number no one else uses, for the life of the comparison.
class Xvfb {
public:
    Xvfb()
    {
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 20 && !m_display; ++attempt) {
            int number = 50 + static_cast<int>(random() % 50);
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            m_name = ":" + std::to_string(number);
            m_pid = spawn({"Xvfb", m_name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, m_name, true);
            for (auto deadline = Clock::now() + 10s; Clock::now() < deadline && !m_display;) {
                std::this_thread::sleep_for(50ms);
                m_display = XOpenDisplay(m_name.c_str());
            }
            if (!m_display) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
            }
        }
        if (!m_display)
            fail("cannot start Xvfb");
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }
    ~Xvfb()
    {
        XCloseDisplay(m_display);
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    const std::string& name() const { return m_name; }

    // Waits for a top-level window to be mapped; false after the deadline.
    bool wait_for_map(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify)
                    return true;
            }
            pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
            poll(&descriptor, 1, 5);
        }
        return false;
    }

    void forget_events()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

private:
    std::string m_name;
    pid_t m_pid = 0;
    Display* m_display = nullptr;
};

struct NativeRun {
    double mapped_ms = 0;
    double first_frame_cpu_ms = 0; // 0 without the probe
    double cpu_ms = 0;
    double peak_mib = 0;
    double idle_percent = 0;
};

// Nanoseconds the process's threads have spent on a processor so far.
std::uint64_t cpu_ns_of(pid_t pid)
{
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::uint64_t ns = 0;
        schedstat >> ns;
        total += ns;
    }
    return total;
}

// What the first-frame probe wrote, in milliseconds; 0 when it wrote nothing.
double probed_cpu_ms(const std::filesystem::path& file)
{
    std::ifstream in(file);
    long long microseconds = 0;
    return in >> microseconds ? static_cast<double>(microseconds) / 1e3 : 0.0;
}

NativeRun run_natively(const std::string& path, Xvfb& xvfb, const std::string& probe,
                       const std::filesystem::path& probe_file)
{
    xvfb.forget_events();
    NativeRun run;
    std::vector<std::string> environment;
    if (!probe.empty()) {
        std::filesystem::remove(probe_file);
        environment = {"LD_PRELOAD=" + probe, "XINGLAN_FIRST_FRAME_CPU_FILE=" + probe_file.string()};
    }
    auto started = Clock::now();
    pid_t pid = spawn({path}, xvfb.name(), true, environment);
    if (!xvfb.wait_for_map(started + 20s)) {
        stop(pid);
        fail(path + " showed no window");
    }
    run.mapped_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::this_thread::sleep_for(kSettleTime);
    if (!probe.empty()) {
        run.first_frame_cpu_ms = probed_cpu_ms(probe_file);
        if (run.first_frame_cpu_ms == 0) {
            stop(pid);
            fail("the first-frame probe noted nothing for " + path + " (" + probe + " not preloaded?)");
        }
    }
    std::uint64_t before = cpu_ns_of(pid);
    run.cpu_ms = static_cast<double>(before) / 1e6;
    std::this_thread::sleep_for(kIdleSpan);
    std::uint64_t used = cpu_ns_of(pid) - before;
    run.idle_percent = 100.0 * static_cast<double>(used) / std::chrono::nanoseconds(kIdleSpan).count();
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peak_mib = usage.ru_maxrss / 1024.0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::optional<std::string> find_valgrind()
{
    for (const char* folder : {"/usr/bin", "/usr/local/bin"}) {
        std::string path = std::string(folder) + "/valgrind";
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::nullopt;
}

// The "totals:" line of a finished callgrind dump; nothing while it is incomplete.
std::optional<double> callgrind_total(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("totals:", 0) == 0)
            return std::stod(line.substr(7));
    }
    return std::nullopt;
}

// Instructions from the process's start to the return from its first present.
double instructions_to_first_frame(const std::string& valgrind, const std::string& path, Xvfb& xvfb,
                                   const std::filesystem::path& folder)
{
    std::string out = (folder / std::filesystem::path(path).filename()).string() + ".callgrind";
    pid_t pid = spawn({valgrind, "--tool=callgrind", "--dump-after=SDL_UpdateWindowSurfaceRects",
                       "--callgrind-out-file=" + out, path},
                      xvfb.name(), true);
    std::optional<double> total;
    for (auto deadline = Clock::now() + 120s; Clock::now() < deadline && !total;) {
        std::this_thread::sleep_for(100ms);
        total = callgrind_total(out + ".1");
    }
    stop(pid);
    if (!total)
        fail("callgrind counted no first frame for " + path);
    return *total;
}

void print_row(const char* what, double program, double reference, const char* format)
{
    std::printf("%-48s", what);
    std::printf(format, program);
    std::printf(format, reference);
    std::printf("%10.2f\n", reference != 0 ? program / reference : 0.0);
}

int compare(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM REFERENCE [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const std::string reference = std::filesystem::absolute(argv[2]).string();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::string probe = argc > 4 ? std::filesystem::absolute(argv[4]).string() : std::string();

    Xvfb xvfb;
    std::printf("start-up on Xvfb %s, %d native runs each\n", xvfb.name().c_str(), runs);
    std::printf("%-48s%14s%14s%10s\n", "", "program", "reference", "ratio");

    if (std::optional<std::string> valgrind = find_valgrind()) {
        char pattern[] = "/tmp/xinglan-startup.XXXXXX";
        if (!mkdtemp(pattern))
            fail("cannot make a folder for callgrind's files");
        std::filesystem::path folder(pattern);
        double program_ir = instructions_to_first_frame(*valgrind, program, xvfb, folder);
        double reference_ir = instructions_to_first_frame(*valgrind, reference, xvfb, folder);
        std::filesystem::remove_all(folder);
        print_row("instructions to the first frame (M, callgrind)", program_ir / 1e6, reference_ir / 1e6, "%14.1f");
    } else {
        std::printf("(no valgrind here: CPU time only)\n");
    }

    char probe_pattern[] = "/tmp/xinglan-first-frame.XXXXXX";
    if (!mkdtemp(probe_pattern))
        fail("cannot make a folder for the first-frame probe");
    const std::filesystem::path probe_file = std::filesystem::path(probe_pattern) / "cpu";
    std::vector<NativeRun> program_runs, reference_runs;
    for (int i = 0; i < runs; ++i) {
        // Alternated, so that a busy moment of the machine falls on both.
        program_runs.push_back(run_natively(program, xvfb, probe, probe_file));
        reference_runs.push_back(run_natively(reference, xvfb, probe, probe_file));
    }
    std::filesystem::remove_all(probe_pattern);
    auto field = [](const std::vector<NativeRun>& all, double NativeRun::*member) {
        std::vector<double> values;
        for (const NativeRun& run : all)
            values.push_back(run.*member);
        return median(values);
    };
    if (!probe.empty())
        print_row("CPU time to the first frame (ms, median)", field(program_runs, &NativeRun::first_frame_cpu_ms),
                  field(reference_runs, &NativeRun::first_frame_cpu_ms), "%14.1f");
    else
        std::printf("(no first-frame probe given: no CPU time to the first frame)\n");
    print_row("CPU time to a settled window (ms, median)", field(program_runs, &NativeRun::cpu_ms),
              field(reference_runs, &NativeRun::cpu_ms), "%14.1f");
    print_row("window mapped after (ms, median)", field(program_runs, &NativeRun::mapped_ms),
              field(reference_runs, &NativeRun::mapped_ms), "%14.1f");
    print_row("peak memory (MiB, median)", field(program_runs, &NativeRun::peak_mib),
              field(reference_runs, &NativeRun::peak_mib), "%14.2f");
    print_row("CPU while idle, shown (% of a core, median)", field(program_runs, &NativeRun::idle_percent),
              field(reference_runs, &NativeRun::idle_percent), "%14.3f");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return compare(argc, argv);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "startup_comparison: %s\n", failure.why.c_str());
        return 1;
    }
}
