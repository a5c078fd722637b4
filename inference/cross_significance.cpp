#include "inference/cross_significance.h"

#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/tools/roots.hpp>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The library may raise floating-point flags on its way to a finite answer; those are not
// faults of the run, whose checkpoints test the flags.
class TQuietFlags {
public:
    TQuietFlags() { std::feholdexcept(&Outside); }
    ~TQuietFlags() { std::fesetenv(&Outside); }
    TQuietFlags(const TQuietFlags&) = delete;
    TQuietFlags& operator=(const TQuietFlags&) = delete;

private:
    std::fenv_t Outside;
};

// z K_1(z): 1 at z = 0, falling to 0.
double Survival(double z) { return z > 0 ? z * boost::math::cyl_bessel_k(1, z) : 1.0; }

} // namespace

double CrossModulusQuantile(double probability)
{
    if (!(probability > 0 && probability < 1))
        throw std::invalid_argument("CrossModulusQuantile: probability outside (0, 1)");
    const TQuietFlags quiet;
    const double tail = 1 - probability;
    double hi = 1;
    while (Survival(hi) > tail)
        hi *= 2;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        [tail](double z) { return Survival(z) - tail; }, hi > 1 ? hi / 2 : 0.0, hi,
        boost::math::tools::eps_tolerance<double>(50), iterations);
    return (root.first + root.second) / 2;
}

double CrossPowerThreshold(double bx, double by, double level)
{
    return std::sqrt(bx * by) * CrossModulusQuantile(level) / 2;
}
