/*
 * Points descriptor 2 at a pipe from construction until finish, keeping a duplicate of the real
 * standard error so it can be put back. restore undoes whichever part of the setup succeeded, and
 * it is harmless to call again from the destructor.
 */
#include "toolkit/platform/standard_error_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace toolkit {

StandardErrorCapture::StandardErrorCapture()
{
    // Non-blocking: a writer that fills the pipe loses the rest rather than waiting for ever.
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    // The copy is placed at descriptor 3 or above, so it never takes one of 0 to 2.
    m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_saved < 0 || dup2(m_pipe[1], STDERR_FILENO) < 0)
        restore();
}

std::string StandardErrorCapture::finish()
{
    std::string text;
    if (m_saved >= 0) {
        dup2(m_saved, STDERR_FILENO);
        char buffer[512];
        ssize_t count;
        // The write end stays open in m_pipe[1] and the pipe is non-blocking, so this loop stops
        // at the first empty read instead of waiting for end of file.
        while ((count = read(m_pipe[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
    }
    restore();
    return text;
}

void StandardErrorCapture::restore()
{
    if (m_saved >= 0) {
        dup2(m_saved, STDERR_FILENO);
        close(std::exchange(m_saved, -1));
    }
    for (int& end : m_pipe) {
        if (end >= 0)
            close(std::exchange(end, -1));
    }
}

} // namespace toolkit
