#include "InterruptCleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace zela::align
{
namespace
{
    // Read by the handler, so plain static storage: a path copied in before arming.
    char pendingPath[4096] {};
    volatile std::sig_atomic_t armed = 0;

    extern "C" void removePendingFileAndReraise (int signalNumber)
    {
        if (armed != 0)
            ::unlink (pendingPath);

        std::signal (signalNumber, SIG_DFL);
        std::raise (signalNumber);
    }

    void installHandlersOnce()
    {
        static const bool installed = []
        {
            struct sigaction action {};
            action.sa_handler = removePendingFileAndReraise;
            sigemptyset (&action.sa_mask);

            // A signal the process was started with ignored (nohup's SIGHUP) stays ignored.
            for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE })
            {
                struct sigaction current {};

                if (sigaction (signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
                    sigaction (signalNumber, &action, nullptr);
            }

            return true;
        }();
        (void) installed;
    }
} // namespace

InterruptCleanup::InterruptCleanup (const std::string& path)
{
    installHandlersOnce();
    armed = 0;

    if (path.size() < sizeof (pendingPath))
    {
        std::memcpy (pendingPath, path.c_str(), path.size() + 1);
        std::atomic_signal_fence (std::memory_order_seq_cst);   // the path is complete before the handler may use it
        armed = 1;
    }
}

InterruptCleanup::~InterruptCleanup()
{
    armed = 0;
}

} // namespace zela::align
