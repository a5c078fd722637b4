#include "imaging/magick_calls.h"

#include "engine/memory_budget.h"
#include "engine/stop_request.h"

#include <Magick++.h>

namespace {

// Hostile pictures are refused by size before decoding; these limits are the library's own
// backstop. Its pixel cache may not exceed the budget in memory, and it may never spill to
// disk, where a lying header could fill the user's drive.
void LimitLibraryResources()
{
    const auto budget = static_cast<MagickLib::magick_int64_t>(MemoryBudget());
    MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, budget);
    MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
}

// The library asks this between rows of every picture it reads or writes: a stop requested
// (a signal to the batch tool) ends a long encoding there instead of at its end.
MagickPassFail StopWhenAsked(const char*, const MagickLib::magick_int64_t,
                             const MagickLib::magick_uint64_t, MagickLib::ExceptionInfo*)
{
    return StopRequest() != 0 ? MagickFail : MagickPass;
}

} // namespace

void magick_calls::Initialize()
{
    MagickLib::ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    // The library's own signal handlers would end the program behind the window's back.
    MagickLib::InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
    const bool failed = exception.severity >= MagickLib::ErrorException;
    const std::string reason = exception.reason ? exception.reason : "";
    MagickLib::DestroyExceptionInfo(&exception);
    if (failed)
        throw EImageError("The image library could not be initialised: " + reason);
    LimitLibraryResources();
    MagickLib::SetMonitorHandler(&StopWhenAsked);
}

void magick_calls::Shutdown() { MagickLib::DestroyMagick(); }
