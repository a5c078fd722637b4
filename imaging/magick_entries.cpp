/*
 * Exposes the seven magick_calls entry points as one constant table, returned by address from an
 * extern "C" function so its name stays unmangled.
 */
#include "imaging/image_library.h"
#include "imaging/magick_calls.h"

namespace {

constexpr TImageLibraryEntries kEntries{
    &magick_calls::Initialize,    &magick_calls::Shutdown,      &magick_calls::ReadGreyImage,
    &magick_calls::EncodeBmpAs,   &magick_calls::PingPictureSize, &magick_calls::AssemblyBytes,
    &magick_calls::AssembleFrames,
};

} // namespace

extern "C" const TImageLibraryEntries* TulvoImageLibraryEntries()
{
    return &kEntries;
}
