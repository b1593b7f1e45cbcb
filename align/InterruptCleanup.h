#pragma once

#include <string>

namespace zela::align
{

/**
    While it lives, a file being written is removed if the process is stopped by SIGINT, SIGTERM,
    SIGHUP (the terminal closed), SIGQUIT or SIGPIPE (the reader of the output went away): the
    handler unlinks the path prepared here beforehand (the only thing it does, as a signal handler
    must) and then lets the signal take its default course, so the process still ends by that
    signal. One file at a time.
*/
class InterruptCleanup
{
public:
    explicit InterruptCleanup (const std::string& pathBeingWritten);
    ~InterruptCleanup();

    InterruptCleanup (const InterruptCleanup&) = delete;
    InterruptCleanup& operator= (const InterruptCleanup&) = delete;
};

} // namespace zela::align
