#pragma once

// Runs a program with arguments given as bytes (file names need not be UTF-8), as the aligner's
// command-line tests need, and optionally signals it while it runs.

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
    pid_t pid = 0;
    RawRun run;

    if (posix_spawn (&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) == 0)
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
