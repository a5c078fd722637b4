/*
 * Every write to stderr takes one function-local mutex, and the file tracks whether an in-place
 * progress line is open, so that a message clears that line before printing and EndProgressLine
 * closes it with a newline. Until ConfigureConsole runs, the style stays Log. PrintErrorLines,
 * PrintWarning and PrintNote all go through PrintError, which takes the lock once for each line.
 */
#include "cli/console.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// A function-local static is built on its first use, so the mutex exists whenever the first caller
// arrives.
std::mutex& ConsoleLock()
{
    static std::mutex lock;
    return lock;
}

TProgressStyle gStyle = TProgressStyle::Log;
bool gLineOpen = false; // an in-place progress line stands on the terminal

// Caller holds the lock.
void ClearLine()
{
    if (!gLineOpen)
        return;
    // The carriage return goes back to column 0 and ESC[K erases to the end of the line, which
    // wipes the progress text without moving down a line.
    std::fputs("\r\033[K", stderr);
    gLineOpen = false;
}

} // namespace

void ConfigureConsole(bool quiet)
{
    const std::lock_guard guard(ConsoleLock());
    gStyle = quiet                 ? TProgressStyle::Quiet
             : isatty(STDERR_FILENO) ? TProgressStyle::Terminal
                                     : TProgressStyle::Log;
}

TProgressStyle ConsoleStyle()
{
    const std::lock_guard guard(ConsoleLock());
    return gStyle;
}

void PrintError(const std::string& text)
{
    const std::lock_guard guard(ConsoleLock());
    ClearLine();
    std::fprintf(stderr, "%s%s\n", kCliPrefix, text.c_str());
}

void PrintErrorLines(const std::string& text)
{
    // Splits the text on newlines, and a missing newline counts as the end of the text. A trailing
    // newline gives no empty last message, because begin then equals size. A blank middle line
    // prints the bare prefix: "a\n\nb" gives "a", "" and "b".
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        PrintError(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

void PrintWarning(const std::string& text)
{
    PrintError("warning: " + text);
}

void PrintNote(const std::string& text)
{
    if (ConsoleStyle() != TProgressStyle::Quiet)
        PrintError(text);
}

void PrintProgress(const std::string& text)
{
    const std::lock_guard guard(ConsoleLock());
    switch (gStyle) {
    case TProgressStyle::Quiet:
        return;
    case TProgressStyle::Terminal:
        // The trailing ESC[K erases whatever a longer earlier line left behind. The flush is
        // needed because no newline follows.
        std::fprintf(stderr, "\r%s%s\033[K", kCliPrefix, text.c_str());
        std::fflush(stderr);
        gLineOpen = true;
        return;
    case TProgressStyle::Log:
        std::fprintf(stderr, "%s%s\n", kCliPrefix, text.c_str());
        return;
    }
}

void EndProgressLine()
{
    const std::lock_guard guard(ConsoleLock());
    if (gLineOpen)
        std::fputc('\n', stderr);
    gLineOpen = false;
}
