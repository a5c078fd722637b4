#pragma once
// The names of the program's own temporary files and folders, and the removal of those that a
// killed run left behind: a run removes its temporaries on every way out it lives to see, but
// not after SIGKILL or a power cut.

#include <cstdint>
#include <filesystem>
#include <string>

// ".NAME.<16 hex digits>.tmp": the new file that is to replace NAME.
std::string TemporaryName(const std::string& fileName, std::uint64_t random);
bool IsTemporaryName(const std::string& name);

// The folders of a 2-D run's frames: this prefix and six characters of mkdtemp.
inline constexpr char kFrameFolderPrefix[] = ".tulvo-frames-";
// "Muimg00007-360.BMP": the name of a frame file in such a folder.
bool IsFrameFileName(const std::string& name);

// Removes from `folder` what runs of ours left there more than a day ago: files named by
// TemporaryName, and frame folders with the frame files in them. Only entries of the current
// user, and a frame folder only when nothing else is in it; nothing else is touched. Each
// folder is looked at once in a process; failures are ignored.
void RemoveStaleTemporaries(const std::filesystem::path& folder);
