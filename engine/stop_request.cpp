/*
 * Keeps the stop request as one lock-free atomic int: the signal number, or 0 for none.
 */
#include "engine/stop_request.h"

#include <atomic>

namespace {

std::atomic<int> gStopRequest{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

} // namespace

void RequestStop(int signal)
{
    gStopRequest.store(signal, std::memory_order_relaxed);
}

int StopRequest()
{
    return gStopRequest.load(std::memory_order_relaxed);
}
