#include "toolkit/platform/process_launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

extern char** environ;

namespace toolkit {

namespace {

// Everything the intermediate child needs is prepared before fork: between
// fork and _exit it calls nothing but posix_spawnp, so no lock another thread
// held at the fork can stop it.
class SpawnRequest {
public:
    SpawnRequest(const std::vector<std::string>& argv, const std::vector<std::string>& extra_environment)
        : m_extra_environment(extra_environment)
    {
        for (const std::string& word : argv)
            m_argv.push_back(const_cast<char*>(word.c_str()));
        m_argv.push_back(nullptr);
        for (char** variable = environ; *variable; ++variable) {
            if (!replaced_by_extra(*variable))
                m_environment.push_back(*variable);
        }
        for (std::string& variable : m_extra_environment)
            m_environment.push_back(variable.data());
        m_environment.push_back(nullptr);

        posix_spawn_file_actions_init(&m_actions);
        // The launched program must not hold on to the display connection or
        // any other descriptor of ours.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);

        posix_spawnattr_init(&m_attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        // Its own session: a signal to our process group or terminal does not reach it.
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }

    ~SpawnRequest()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    SpawnRequest(const SpawnRequest&) = delete;
    SpawnRequest& operator=(const SpawnRequest&) = delete;

    bool spawn()
    {
        pid_t program;
        return posix_spawnp(&program, m_argv[0], &m_actions, &m_attributes, m_argv.data(), m_environment.data()) == 0;
    }

private:
    bool replaced_by_extra(std::string_view variable) const
    {
        std::string_view name = variable.substr(0, variable.find('='));
        return std::any_of(m_extra_environment.begin(), m_extra_environment.end(), [name](const std::string& extra) {
            return extra.size() > name.size() && extra.compare(0, name.size(), name) == 0 && extra[name.size()] == '=';
        });
    }

    std::vector<char*> m_argv;
    std::vector<std::string> m_extra_environment;
    std::vector<char*> m_environment;
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

constexpr int kExitStarted = 0;
constexpr int kExitNotStarted = 127;

} // namespace

bool spawn_detached(const std::vector<std::string>& argv, const std::vector<std::string>& extra_environment)
{
    if (argv.empty())
        return false;
    SpawnRequest request(argv, extra_environment);

    // The program is started by an intermediate child that exits at once, so
    // the program is adopted by init (which reaps it) and we wait only for
    // the intermediate.
    pid_t intermediate = fork();
    if (intermediate < 0)
        return false;
    if (intermediate == 0)
        _exit(request.spawn() ? kExitStarted : kExitNotStarted);

    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kExitStarted;
}

} // namespace toolkit
