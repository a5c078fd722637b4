/*
 * Passes SIGINT and SIGTERM to the engine's stop request, reads back the recorded signal, and
 * turns it into the shell-style exit status of 128 plus the signal number.
 */
#include "cli/signal_cancel.h"

#include "engine/stop_request.h"

#include <csignal>

namespace {

extern "C" void RememberStopSignal(int signal)
{
    RequestStop(signal);
}

} // namespace

void InstallStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = RememberStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND; // the second signal takes its default course
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal()
{
    return StopRequest();
}

int StoppedExitStatus()
{
    // For example, SIGINT (2) gives 130.
    return 128 + StopSignal();
}
