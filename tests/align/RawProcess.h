#pragma once

// Runs a program with arguments given as bytes (file names need not be UTF-8), as the aligner's
// command-line tests need, and optionally signals it while it runs. The program starts with the
// signals it may be sent at their default action and none blocked, whatever the test runner
// ignores or blocks (a program started with a signal ignored keeps ignoring it).

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct RawRun
{
    int exitCode = -1;      ///< the exit status, or -1 when ended by a signal
    int signal = 0;         ///< the signal that ended it, or 0
    std::string out, err;
};

/** Spawn attributes that give HUP, INT, QUIT, PIPE and TERM their default action and block no signal. */
struct DefaultSignals
{
    DefaultSignals()
    {
        sigset_t defaults, none;
        sigemptyset (&defaults);
        sigemptyset (&none);

        for (const int signalNumber : { SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM })
            sigaddset (&defaults, signalNumber);

        posix_spawnattr_init (&attributes);
        posix_spawnattr_setsigdefault (&attributes, &defaults);
        posix_spawnattr_setsigmask (&attributes, &none);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }

    ~DefaultSignals() { posix_spawnattr_destroy (&attributes); }

    DefaultSignals (const DefaultSignals&) = delete;
    DefaultSignals& operator= (const DefaultSignals&) = delete;

    posix_spawnattr_t attributes;
};

/** The state letter of /proc/PID/stat ('T' stopped, 'Z' ended and not yet waited for), or 0. */
inline char processState (pid_t pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const int end = stat.lastIndexOfChar (')');
    return end >= 0 && end + 2 < stat.length() ? (char) stat[end + 2] : 0;
}

/**
    Stops the process again and again, briefly, until it is found stopped at a moment when
    `condition` holds; leaves it stopped there and returns true. The condition is only judged while
    the process cannot move on, so a true answer means it really stood there. False, with the
    process running, when it ends first or after timeoutMs. The process must not be waited for
    meanwhile: it is watched through /proc, which reaps nothing.
*/
inline bool stopWhen (pid_t pid, const std::function<bool()>& condition, int timeoutMs = 30000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        ::kill (pid, SIGSTOP);
        char state = processState (pid);

        while (state != 'T' && state != 'Z' && state != 0 && juce::Time::getMillisecondCounter() < deadline)
            state = processState (pid);

        if (state != 'T')
            return false;

        if (condition())
            return true;

        ::kill (pid, SIGCONT);
        ::usleep (200);
    }

    return false;
}

/** Starts the program with its output going to files, calls whileRunning (pid) and waits for it. */
inline RawRun runRaw (const std::vector<std::string>& argv, const std::function<void (pid_t)>& whileRunning = {})
{
    const auto outFile = juce::File::createTempFile ("out"), errFile = juce::File::createTempFile ("err");
    std::vector<char*> pointers;

    for (const auto& argument : argv)
        pointers.push_back (const_cast<char*> (argument.c_str()));

    pointers.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, outFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen (&actions, 2, errFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const DefaultSignals signals;
    pid_t pid = 0;
    RawRun run;

    if (posix_spawn (&pid, argv[0].c_str(), &actions, &signals.attributes, pointers.data(), environ) == 0)
    {
        if (whileRunning)
            whileRunning (pid);

        int status = 0;
        ::waitpid (pid, &status, 0);
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        run.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    }

    posix_spawn_file_actions_destroy (&actions);
    juce::MemoryBlock out, err;
    outFile.loadFileAsData (out);
    errFile.loadFileAsData (err);
    run.out = out.toString().toStdString();
    run.err = err.toString().toStdString();
    outFile.deleteFile();
    errFile.deleteFile();
    return run;
}
