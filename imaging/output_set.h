#pragma once
// The files one run writes, put in place together. Each is written in full under a
// temporary name beside its target first (TReplacement); only when every one of them is
// complete are they renamed into place, one after another, with the folders they go to
// locked against other runs doing the same. So a failure on the way (a full disk, a write
// refused, a stop) leaves every earlier file as it was, and the earlier set stays whole.
//
// A new output joins by being added to the run's set instead of being written on its own:
// Add(path) for a file written as the run goes on (through the returned file's sink),
// Add(path, write) or AddBytes(path, bytes) for one written at once. The caller commits the
// set once, at the end.

#include "imaging/file_replacement.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TOutputSet {
public:
    TOutputSet();
    // Removes every new file of a set that was not committed.
    ~TOutputSet();
    TOutputSet(const TOutputSet&) = delete;
    TOutputSet& operator=(const TOutputSet&) = delete;

    // A new member that will replace `path`, written through its sink as the run goes on.
    // Throws as TReplacement's constructor does.
    TReplacement& Add(const std::string& path);
    // A member written at once (TReplacement::Write).
    void Add(const std::string& path, const std::function<void(TFileSink&)>& write);
    void AddBytes(const std::string& path, std::span<const std::uint8_t> bytes);

    // Finishes every member (throwing as TReplacement::Finish does, and then nothing is
    // replaced), throws ECancelled when a stop was requested, and otherwise puts them all in
    // place, in the order they were added.
    void Commit();

private:
    std::vector<std::unique_ptr<TReplacement>> files_;
};
