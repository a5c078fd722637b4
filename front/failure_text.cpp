/*
 * Turns a caught failure into words by rethrowing it and letting the handlers sort it.
 * DescribeFailure yields the message and kind that the report and load texts then format.
 * BatchLoadErrorText picks out line errors first and hands everything else to the same mapping.
 */
#include "front/failure_text.h"

#include "data/data_errors.h"
#include "engine/errors.h"

#include <filesystem>
#include <new>

namespace {

// The library's own text ("filesystem error: cannot create directories: ... [/p/]") is not
// a sentence for people; say which path and what went wrong.
std::string FileSystemSentence(const std::filesystem::filesystem_error& e)
{
    std::string text = "Cannot use \"" + e.path1().string() + "\"";
    if (!e.path2().empty())
        text += " and \"" + e.path2().string() + "\"";
    return text + ": " + e.code().message();
}

} // namespace

// Handlers are tried in order and the first match wins, so cancellation and the program's own
// errors are recognised before the filesystem, memory and general cases.
TFailureText DescribeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ECancelled& e) {
        // The third value marks the failure as Cancelled, so callers can skip the report.
        return {e.what(), e.kind(), true};
    } catch (const TulvoError& e) {
        return {e.what(), e.kind()};
    } catch (const std::filesystem::filesystem_error& e) {
        return {FileSystemSentence(e), "EFileError"};
    } catch (const std::bad_alloc&) {
        return {"Out of memory", "EOutOfMemory"};
    } catch (const std::exception& e) {
        return {e.what(), "Exception"};
    } catch (...) {
        return {"Unknown failure", "Exception"};
    }
}

std::string WithFullStop(const std::string& message)
{
    // The cast makes bytes above 127, such as the last byte of Cyrillic text, compare above '.',
    // so they get a stop. "Done" becomes "Done.", while "Done!" stays as it is because '!' comes
    // before '.'.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

std::string DefaultReportText(const TFailureText& failure)
{
    return WithFullStop(failure.Message);
}

std::string LoadErrorText(const TFailureText& failure)
{
    return failure.Message + "(" + failure.Kind + ")";
}

std::string BatchLoadErrorText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ELineError& e) {
        const std::string line = "line " + std::to_string(e.Line());
        return e.Details().empty() ? line : line + ": " + e.Details();
    } catch (...) {
        // Inside catch (...), current_exception is the same failure, so it goes through the
        // general mapping unchanged.
        return DescribeFailure(std::current_exception()).Message;
    }
}
