#pragma once

// Catches what is written to standard error for a while. Display libraries
// write why they cannot connect straight to descriptor 2 (libxcb the reason
// an X server gives for refusing a client, libwayland a missing runtime
// folder), lines in their own voice among the program's; caught, they become
// part of the program's message. Without descriptors to spare nothing is
// caught, and the text goes to standard error as it would have. Only while
// no other thread writes there.

#include <string>

namespace toolkit {

class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Puts standard error back and answers what was written to it meanwhile.
    std::string finish();

private:
    void restore();

    int m_pipe[2] = {-1, -1}; // read end, write end
    int m_saved = -1;         // standard error itself
};

} // namespace toolkit
