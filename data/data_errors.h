#pragma once
// Failure kinds of data input besides the line error (EGeneric, kind "Exception").

#include "engine/errors.h"

// The table refused a definition or a lookup: an empty or repeated column name, a name that
// cannot serve as the sort key, a column that does not exist.
class ETableError : public TulvoError {
public:
    explicit ETableError(const std::string& message) : TulvoError(message, "ETableError") {}
};

// A data file that cannot be opened or read.
class EFileError : public TulvoError {
public:
    explicit EFileError(const std::string& message) : TulvoError(message, "EFileError") {}
};

// The text reader's line error (kind "Exception"): "Ошибка в строке :" + the 1-based line
// number, then, in parentheses, what in the line is wrong and why (data/field_faults.h).
class ELineError : public EGeneric {
public:
    ELineError(long long line, std::string details)
        : EGeneric("Ошибка в строке :" + std::to_string(line) +
                   (details.empty() ? "" : " (" + details + ")")),
          line_(line), details_(std::move(details))
    {
    }
    long long Line() const noexcept { return line_; }
    const std::string& Details() const noexcept { return details_; }

private:
    long long line_;
    std::string details_;
};

[[noreturn]] inline void ThrowLineError(long long line, const std::string& why = {})
{
    throw ELineError(line, why);
}

inline const char* const kLineTooLong = "the line is longer than 256 MiB";
