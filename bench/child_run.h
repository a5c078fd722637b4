#pragma once
// A program run as a child process, with its time and its peak memory (read by wait4).

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct TChildRun {
    double Seconds = 0;
    double PeakMiB = 0;
    bool Ok = false;
};

// Runs `args` (the program first); its stderr goes to `errors`, shown when the run fails.
inline TChildRun RunChild(const std::vector<std::string>& args, const std::string& errors)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    TChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakMiB = usage.ru_maxrss / 1024.0;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.Ok) {
        std::ifstream log(errors);
        std::string line, last;
        while (std::getline(log, line))
            last = line;
        std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), last.c_str());
    }
    return run;
}

