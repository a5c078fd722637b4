#pragma once
// A NumPy .npy file of float64 (or complex128) values in C order, written block by block as
// the matrices come, as a member of the run's output set: it replaces an earlier file only
// together with the run's other files, as every output does.

#include <string>
#include <vector>

class TOutputSet;
class TReplacement;

enum class TNpyType { Float64, Complex128 };

class TNpyWriter {
public:
    // Starts a file for an array of `shape` in `outputs`; throws as TOutputSet::Add does.
    TNpyWriter(TOutputSet& outputs, const std::string& path, std::vector<std::size_t> shape,
               TNpyType type = TNpyType::Float64);

    // A write the system refuses shows at Finish, with its reason.
    void Append(const std::vector<double>& values);
    // Complex values from their real and imaginary parts (of the same size).
    void AppendComplex(const std::vector<double>& re, const std::vector<double>& im);
    // Checks that every value arrived and completes the file; the set's Commit puts it in
    // place.
    void Finish();

private:
    TReplacement& file_;
    std::size_t expected_ = 1;
    std::size_t written_ = 0;
};
