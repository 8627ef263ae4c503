// Why a display cannot be opened, in words: where an X display name's server
// listens, what a failed connection to an X server or a Wayland compositor
// says, and an X server's own reason caught from standard error.

#include "toolkit/platform/connection_failure.h"
#include "toolkit/platform/standard_error_capture.h"
#include "toolkit/platform/wayland/wayland_platform.h"
#include "toolkit/platform/x11/x_display_probe.h"
#include "toolkit/platform/x11/x_server_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

using toolkit::XServerAddress;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The address a local display is expected to parse to: no host, the socket X<number> in the
// "/sockets" folder that the parse below is given, and port 0 because no TCP is used.
XServerAddress local(int number) { return {"", number, "/sockets/X" + std::to_string(number), 0}; }
// The address a remote display is expected to parse to: no socket path and TCP port 6000 plus the
// display number, so "localhost:10.0" gives port 6010.
XServerAddress remote(std::string host, int number) { return {std::move(host), number, "", 6000 + number}; }

// A screen part (":1.0") is dropped, "unix" hosts count as local, and brackets are stripped from
// an IPv6 host. Names with no number, a negative or too large number, a double colon or a path
// before the colon give no address.
TEST(XServerAddress, LocalNamesAreSocketsAndOthersTcpPorts)
{
    const struct {
        const char* name;
        std::optional<XServerAddress> address;
    } cases[] = {
        {":0", local(0)},
        {":93", local(93)},
        {":1.0", local(1)},
        {"unix:7", local(7)},
        {"unix/:5", local(5)},
        {"localhost:10.0", remote("localhost", 10)},
        {"tcp/example.org:2", remote("example.org", 2)},
        {"[::1]:3", remote("::1", 3)},
        {"", std::nullopt},
        {"nonsense", std::nullopt},
        {":", std::nullopt},
        {":x", std::nullopt},
        {":-1", std::nullopt},
        {":99999", std::nullopt},
        {"host::0", std::nullopt}, // DECnet
        {"/tmp/launch/org.xquartz:0", std::nullopt},
    };
    // The second argument is the folder that local sockets live in, which is why local() builds
    // its paths under "/sockets".
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::x_server_address(c.name, "/sockets"), c.address) << c.name;
}

// A folder of display servers' sockets of the test's own.
class XConnectionFailure : public ::testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array and not a string
    // literal. A failed ASSERT here stops the test before it runs.
    void SetUp() override
    {
        char name[] = "/tmp/xinglan-sockets.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
    }
    // Every socket the test opened is closed before the folder is removed, and remove_all also
    // deletes the socket files that bind created.
    void TearDown() override
    {
        for (int socket_fd : m_sockets)
            close(socket_fd);
        std::filesystem::remove_all(m_folder);
    }

    // Parses ":<number>" against the test's own folder, so the expected socket is
    // m_folder/X<number>.
    std::optional<XServerAddress> address(int number) { return toolkit::x_server_address(":" + std::to_string(number), m_folder); }

    // A socket of that name in the folder, listening or not.
    void socket_at(const std::string& name, bool listening)
    {
        // Zero-initialised so that sun_path stays NUL-terminated. snprintf truncates rather than
        // overruns if the path is too long.
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::snprintf(where.sun_path, sizeof where.sun_path, "%s/%s", m_folder.c_str(), name.c_str());
        // bind alone creates the socket file. Connecting to a bound socket that is not listening
        // is refused, and this is the "left behind" case.
        int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(socket_fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        if (listening) {
            ASSERT_EQ(listen(socket_fd, 1), 0);
        }
        // The descriptor stays open until TearDown, so a listening socket keeps taking connections
        // into its backlog while nothing accepts them.
        m_sockets.push_back(socket_fd);
    }

    // The test's private socket folder, made in SetUp and removed in TearDown.
    std::string m_folder;
    // Descriptors closed in TearDown.
    std::vector<int> m_sockets;
};

// X0 has no file, X1 is bound but not listening, and X2 listens but never answers. The second
// argument is what the server wrote, and it decides the wording when it is given.
TEST_F(XConnectionFailure, SaysWhetherTheDisplayIsMissingRefusesOrIsNotAuthorised)
{
    socket_at("X1", false); // left behind by a server that has gone
    socket_at("X2", true);  // a server that closes at once
    EXPECT_EQ(toolkit::x_connection_failure(address(0), ""),
              "no such display (no X server listens at " + m_folder + "/X0)");
    EXPECT_EQ(toolkit::x_connection_failure(address(1), ""),
              "connection refused (the X server's socket " + m_folder + "/X1 is there, but nothing accepts on it)");
    EXPECT_EQ(toolkit::x_connection_failure(address(2), ""),
              "the X server at " + m_folder + "/X2 ended the connection before it began");
    // What libxcb writes for the server, on one line.
    EXPECT_EQ(toolkit::x_connection_failure(address(2), "Authorization required, but no authorization\nprotocol specified\n"),
              "not authorised (the X server refused the connection: Authorization required, but no authorization "
              "protocol specified)");
    // Any server reason other than a missing authorization is reported as a refusal, not as "not
    // authorised".
    EXPECT_EQ(toolkit::x_connection_failure(address(2), "Maximum number of clients reached"),
              "connection refused (the X server refused the connection: Maximum number of clients reached)");
    // No address means the display name itself did not parse.
    EXPECT_EQ(toolkit::x_connection_failure(std::nullopt, ""),
              "no such display (the name is not of the form [host]:number[.screen])");
}

// A TCP display's port is 6000 plus its number, so the test picks a free port and works out the
// display number from it.
TEST_F(XConnectionFailure, ARemoteServerThatRefusesOrAHostThatIsNotFound)
{
    // A port bound but not listening refuses every connection.
    int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 from zero-initialisation lets bind choose a free port, and getsockname then reads
    // that port back.
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(socket_fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    socklen_t size = sizeof where;
    getsockname(socket_fd, reinterpret_cast<sockaddr*>(&where), &size);
    m_sockets.push_back(socket_fd);
    int port = ntohs(where.sin_port);
    // The display number port - 6000 must be positive for the name to parse.
    ASSERT_GT(port, 6000);

    EXPECT_EQ(toolkit::x_connection_failure(toolkit::x_server_address("127.0.0.1:" + std::to_string(port - 6000)), ""),
              "connection refused (no X server accepts on 127.0.0.1 port " + std::to_string(port) + ")");
    // ".invalid" is a reserved top-level domain that never resolves. Only the start of the message
    // is checked because the resolver's own words follow.
    EXPECT_THAT(toolkit::x_connection_failure(toolkit::x_server_address("no-such-host.invalid:0"), ""),
                StartsWith("no such display (the host no-such-host.invalid is not found: "));
}

// A process whose descriptors run out: the server would be told nothing, or
// refuse a client whose authority file could not be read.
TEST_F(XConnectionFailure, OutOfDescriptorsIsSaidBeforeAnythingElse)
{
    // A server really listens, so the only cause of failure left is the lack of descriptors.
    socket_at("X2", true);
    // Runs in EXPECT_EXIT's child process, so lowering the limit never reaches the test process.
    auto exhausted = [this] {
        std::optional<XServerAddress> listening = address(2);
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // dup returns the lowest free descriptor, so every descriptor below it is in use. With the
        // soft limit set to that number, none can be opened: if 0 to 4 are open, dup gives 5 and a
        // limit of 5 allows no more.
        int lowest_free = dup(0);
        limit.rlim_cur = static_cast<rlim_t>(lowest_free); // not one more
        setrlimit(RLIMIT_NOFILE, &limit);
        // All three results go on one bracketed line so that one pattern checks them. A nullopt
        // from descriptor_shortage would print "enough" and fail that pattern.
        std::fprintf(stderr, "[%s] [%s] [%s]\n", toolkit::x_connection_failure(listening, "").c_str(),
                     toolkit::x_connection_failure(listening, "Authorization required").c_str(),
                     toolkit::descriptor_shortage(16).value_or("enough").c_str());
        // Out at once: the test framework's tidying up after exit() is no
        // business of this child, and under the sanitizers it needs descriptors.
        std::fflush(stderr);
        // _Exit skips the stdio flush, which is why stderr is flushed just before it.
        std::_Exit(0);
    };
    // Even with the server's authorization words given, the shortage is reported first. An X
    // connection needs 2 descriptors.
    EXPECT_EXIT(exhausted(), ::testing::ExitedWithCode(0),
                "\\[out of file descriptors \\(2 are needed, 0 more can be opened; ulimit -n sets the limit\\)\\] "
                "\\[out of file descriptors \\(2 are needed, 0 more can be opened; ulimit -n sets the limit\\)\\] "
                "\\[out of file descriptors \\(16 are needed, 0 more can be opened; ulimit -n sets the limit\\)\\]");
    // In the parent process the limit is untouched, so 16 descriptors are available.
    EXPECT_EQ(toolkit::descriptor_shortage(16), std::nullopt);
}

// Variables set for a test, put back as they were.
class ScopedEnvironment {
public:
    // Restores each variable that set touched to its value from before the first set, or unsets it
    // if it had none.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Only the first value seen for a name is saved, so setting the same variable on each pass of
    // a loop still restores the value from before the test. A nullopt value unsets the variable.
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        if (!m_saved.contains(name)) {
            const char* now = std::getenv(name.c_str());
            m_saved[name] = now ? std::optional<std::string>(now) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    // The values from before the first set; nullopt means the variable was unset.
    std::map<std::string, std::optional<std::string>> m_saved;
};

using WaylandConnectionFailure = XConnectionFailure;

// Reuses the XConnectionFailure fixture for its socket folder. A relative WAYLAND_DISPLAY is
// looked up in XDG_RUNTIME_DIR, while an absolute one is used as it stands even without that
// folder.
TEST_F(WaylandConnectionFailure, NamesTheCompositorAndSaysWhetherItIsMissingOrRefuses)
{
    socket_at("wayland-1", false); // left behind by a compositor that has gone
    const std::string absolute = m_folder + "/wayland-1";
    const struct {
        std::string display;
        std::optional<std::string> runtime_folder;
        std::string error;
    } cases[] = {
        {"wayland-0", m_folder,
         "cannot connect to the Wayland compositor \"wayland-0\": no such display (no compositor listens at " + m_folder +
             "/wayland-0)"},
        {"wayland-1", m_folder,
         "cannot connect to the Wayland compositor \"wayland-1\": connection refused (the compositor's socket " + absolute +
             " is there, but nothing accepts on it)"},
        {absolute, std::nullopt,
         "cannot connect to the Wayland compositor \"" + absolute + "\": connection refused (the compositor's socket " +
             absolute + " is there, but nothing accepts on it)"},
        {"wayland-0", std::nullopt,
         "cannot connect to the Wayland compositor \"wayland-0\": no such display (XDG_RUNTIME_DIR, the folder of the "
         "compositor's socket, is not set)"},
        {"", m_folder, "WAYLAND_DISPLAY is not set"},
    };
    ScopedEnvironment environment;
    // Cleared for the whole loop, so that a value inherited from the session running the tests
    // plays no part.
    environment.set("WAYLAND_SOCKET", std::nullopt);
    for (const auto& c : cases) {
        // The empty name of the last case is set as an empty value, not removed, and it still
        // reads as not set.
        environment.set("WAYLAND_DISPLAY", c.display);
        environment.set("XDG_RUNTIME_DIR", c.runtime_folder);
        std::string error;
        // On failure the result is null and the reason is written to error.
        EXPECT_EQ(toolkit::connect_wayland_platform(error), nullptr) << c.display;
        EXPECT_EQ(error, c.error);
    }
}

TEST(StandardErrorCapture, TakesWhatIsWrittenToDescriptor2AndPutsItBack)
{
    // Runs in a death-test child, so redirecting descriptor 2 cannot disturb the test's own
    // output.
    auto write_while_caught = [] {
        std::string caught;
        {
            toolkit::StandardErrorCapture capture;
            // Written straight to the descriptor, bypassing stdio; 19 is the length of the text.
            [[maybe_unused]] ssize_t written = write(STDERR_FILENO, "the server's words\n", 19);
            // After finish and the end of the scope, descriptor 2 is back in place, so the fprintf
            // below reaches the real standard error.
            caught = capture.finish();
        }
        std::fprintf(stderr, "afterwards; caught [%s]\n", caught.c_str());
        std::exit(0);
    };
    // The pattern is anchored at both ends, so the server's words must appear only inside the
    // brackets and never leak to standard error as well.
    EXPECT_EXIT(write_while_caught(), ::testing::ExitedWithCode(0), "^afterwards; caught \\[the server's words\n\\]\n$");
}

} // namespace
