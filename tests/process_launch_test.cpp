/*
 * Tests toolkit::spawn_detached by putting small shell scripts first on PATH that record what the
 * launched program saw (its arguments, its open descriptors or its environment) into one file per
 * process under a temporary calls directory. Each script writes a dot-named file and then renames
 * it, and wait_for_calls skips dot names, so any file it returns is complete. SetUp must run
 * before any launch because it creates the directory and changes PATH, and TearDown puts PATH back
 * and removes everything. read_stat and zombie_children read /proc to check that launches leave no
 * unreaped child.
 */
#include "toolkit/platform/process_launch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A bare name, found only through the PATH that SetUp prepends to.
constexpr const char* kRecorder = "xinglan-test-recorder";

// Puts a program first on PATH that writes its arguments, one a line, into
// calls/<its pid>. The file appears complete (written aside, then renamed).
class ProcessLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "xinglan-launch-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the string's own buffer, so pattern then holds the
        // created directory's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::create_directory(calls_dir());

        fs::path recorder = m_dir / kRecorder;
        // $$ is the script's pid, so each launch gets its own file, and the file's name is the pid
        // that LaunchedProgramsLeaveNoZombieChild reads back.
        std::ofstream(recorder) << "#!/bin/sh\n"
                                << "out='" << calls_dir().string() << "'\n"
                                << "for word in \"$@\"; do printf '%s\\n' \"$word\"; done > \"$out/.$$\"\n"
                                << "mv \"$out/.$$\" \"$out/$$\"\n";
        // Without the execute bit the launch fails, as the not-executable case in
        // ProgramThatCannotStartGivesFalse relies on.
        fs::permissions(recorder, fs::perms::owner_all);

        const char* path = std::getenv("PATH");
        m_saved_path = path ? path : "";
        setenv("PATH", (m_dir.string() + ":" + m_saved_path).c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", m_saved_path.c_str(), 1);
        fs::remove_all(m_dir);
    }

    fs::path calls_dir() const { return m_dir / "calls"; }

    // The calls recorded once `count` have finished writing, waiting a few seconds at most.
    std::vector<fs::path> wait_for_calls(std::size_t count) const
    {
        // 500 tries of 10 ms give about five seconds; on timeout the empty result makes the
        // caller's size assertion fail instead of hanging.
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::vector<fs::path> calls;
            for (const auto& entry : fs::directory_iterator(calls_dir())) {
                // Dot-named files are scripts still writing.
                if (entry.path().filename().string()[0] != '.')
                    calls.push_back(entry.path());
            }
            if (calls.size() >= count)
                return calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    static std::vector<std::string> lines_of(const fs::path& file)
    {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path m_dir;
    std::string m_saved_path;
};

// Single letter state and parent pid from /proc/<pid>/stat; false once the process is gone.
bool read_stat(pid_t pid, char& state, pid_t& parent)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold spaces or ')', so the last ')' is
    // searched; in "1234 (sh) Z 999 ..." the rest parses to state 'Z' and parent 999.
    auto name_end = text.rfind(')');
    // A process that is gone leaves the text empty, which lands here.
    if (name_end == std::string::npos)
        return false;
    std::istringstream rest(text.substr(name_end + 1));
    return static_cast<bool>(rest >> state >> parent);
}

std::vector<pid_t> zombie_children()
{
    std::vector<pid_t> zombies;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        // Only all-digit names under /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char state = 0;
        pid_t parent = 0;
        // A process may vanish between the listing and the read; read_stat then returns false and
        // it is skipped.
        if (read_stat(std::stoi(name), state, parent) && parent == getpid() && state == 'Z')
            zombies.push_back(std::stoi(name));
    }
    return zombies;
}

TEST_F(ProcessLaunch, ArgumentsReachTheProgramVerbatim)
{
    // Any shell expanding the $(...) or backtick words would create this file.
    std::string expansion_marker = (m_dir / "expanded").string();
    std::vector<std::string> words = {
        kRecorder,
        "a b",
        "$(touch " + expansion_marker + ")",
        "`touch " + expansion_marker + "`",
        ";|&",
        "*",
        "~",
        "$HOME",
        "'\"\\",
        "",
        "http://example.invalid/?a=1&b=2#top",
        "星蓝 空格",
    };

    ASSERT_TRUE(toolkit::spawn_detached(words));

    auto calls = wait_for_calls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The script prints only "$@", so the expected lines start after argv[0]; the empty word must
    // come back as an empty line.
    EXPECT_EQ(lines_of(calls[0]), std::vector<std::string>(words.begin() + 1, words.end()));
    EXPECT_FALSE(fs::exists(expansion_marker));
}

// The launched program must not hold on to the display connection or any
// other descriptor of ours, even one opened without close-on-exec.
TEST_F(ProcessLaunch, TheProgramInheritsNoDescriptorOfOurs)
{
    fs::path lister = m_dir / "xinglan-test-descriptors";
    std::ofstream(lister) << "#!/bin/sh\n"
                          << "out='" << calls_dir().string() << "'\n"
                          << "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > \"$out/.$$\"\n"
                          << "mv \"$out/.$$\" \"$out/$$\"\n";
    fs::permissions(lister, fs::perms::owner_all);
    fs::path ours = m_dir / "held-open";
    std::ofstream(ours) << "ours";
    // Opened without O_CLOEXEC, so only the launcher itself can keep it from the program.
    int held = open(ours.c_str(), O_RDONLY); // inherited across exec unless closed for the program
    ASSERT_GE(held, 0);

    bool started = toolkit::spawn_detached({lister.filename().string()});
    // Closed before asserting so a failed launch does not leave it open.
    close(held);
    ASSERT_TRUE(started);
    auto calls = wait_for_calls(1);
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> open_files = lines_of(calls[0]);
    EXPECT_FALSE(open_files.empty()) << "the program lists its own descriptors";
    // readlink prints each descriptor's target, so the held file's path must not appear.
    EXPECT_EQ(std::count(open_files.begin(), open_files.end(), ours.string()), 0);
}

// An activation token goes to the launched program only: it sees the extra
// variables (replacing one it would inherit), keeps the rest of our
// environment, and ours stays as it was.
TEST_F(ProcessLaunch, ExtraEnvironmentReachesOnlyTheProgram)
{
    fs::path printer = m_dir / "xinglan-test-environment";
    std::ofstream(printer) << "#!/bin/sh\n"
                           << "out='" << calls_dir().string() << "'\n"
                           << "printf '%s\\n' \"token=$XDG_ACTIVATION_TOKEN\" \"startup=$DESKTOP_STARTUP_ID\" "
                              "\"kept=$XINGLAN_TEST_KEPT\" "
                              "\"copies=$(tr '\\0' '\\n' </proc/$$/environ | grep -c ^DESKTOP_STARTUP_ID=)\" > \"$out/.$$\"\n"
                           << "mv \"$out/.$$\" \"$out/$$\"\n";
    fs::permissions(printer, fs::perms::owner_all);
    setenv("XINGLAN_TEST_KEPT", "ours", 1);
    // A stale value the extra variable must replace; copies counts DESKTOP_STARTUP_ID entries in
    // the program's own environ, so 1 means replaced rather than added twice.
    setenv("DESKTOP_STARTUP_ID", "stale", 1);
    unsetenv("XDG_ACTIVATION_TOKEN");

    bool started = toolkit::spawn_detached({printer.filename().string()},
                                           {"XDG_ACTIVATION_TOKEN=t-1", "DESKTOP_STARTUP_ID=t-1"});
    // Read before the cleanup below, to show our environment was not changed by the launch.
    std::string ours_after = std::getenv("DESKTOP_STARTUP_ID") ? std::getenv("DESKTOP_STARTUP_ID") : "";
    bool token_leaked = std::getenv("XDG_ACTIVATION_TOKEN") != nullptr;
    // Unset before any assertion can end the test, so later tests do not inherit them.
    unsetenv("XINGLAN_TEST_KEPT");
    unsetenv("DESKTOP_STARTUP_ID");
    ASSERT_TRUE(started);
    auto calls = wait_for_calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(lines_of(calls[0]), (std::vector<std::string>{"token=t-1", "startup=t-1", "kept=ours", "copies=1"}));
    EXPECT_EQ(ours_after, "stale");
    EXPECT_FALSE(token_leaked);
}

TEST_F(ProcessLaunch, ProgramThatCannotStartGivesFalse)
{
    fs::path not_executable = m_dir / "xinglan-test-not-executable";
    std::ofstream(not_executable) << "#!/bin/sh\n";
    fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);

    // An empty argv, names not on PATH, a path through a missing directory, a file without the
    // execute bit and an empty name; each must be reported as false to the caller.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"xinglan-test-no-such-program"},
        {"xinglan-test-no-such-program", "argument"},
        {(m_dir / "missing" / kRecorder).string()},
        {not_executable.filename().string()},
        {""},
    };
    for (const auto& argv : cases) {
        SCOPED_TRACE(argv.empty() ? "(empty argv)" : "\"" + argv[0] + "\"");
        EXPECT_FALSE(toolkit::spawn_detached(argv));
    }
    // Failed launches must be reaped too.
    EXPECT_TRUE(zombie_children().empty());
}

TEST_F(ProcessLaunch, LaunchedProgramsLeaveNoZombieChild)
{
    constexpr int kLaunches = 5;
    for (int i = 0; i < kLaunches; ++i)
        ASSERT_TRUE(toolkit::spawn_detached({kRecorder, std::to_string(i)}));

    auto calls = wait_for_calls(kLaunches);
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kLaunches));

    // Wait until every launched program has ended; then none of them, nor any
    // helper process, may be left unreaped as our child.
    for (const auto& call : calls) {
        // The recorder named its file after its own pid.
        pid_t program = std::stoi(call.filename().string());
        char state = 0;
        pid_t parent = 0;
        // Waits up to about five seconds while the program still exists and is not yet a zombie.
        for (int attempt = 0; attempt < 500 && read_stat(program, state, parent) && state != 'Z'; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Passes when the program is gone or has another parent; a zombie still parented to us
        // fails.
        EXPECT_FALSE(read_stat(program, state, parent) && parent == getpid())
            << "the launched program " << program << " is a child of the launcher";
    }
    EXPECT_TRUE(zombie_children().empty());
}

} // namespace
