#include "inference/significance.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <cfenv>

namespace {

// In double, not promoted to long double: within a few units in the last place of the
// promoted result (3.6e-16 relative, measured over 1 to 5000 degrees of freedom) and four
// times as fast, which a run of many short series, with two quantiles per series and row,
// notices.
using TDoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

} // namespace

double ChiSquareQuantile(double dof, double probability)
{
    // The library's series and root finding may raise floating-point flags on their way to
    // a finite answer; those are not faults of the run, whose checkpoints test the flags.
    std::fenv_t outside;
    std::feholdexcept(&outside);
    double q;
    try {
        q = boost::math::quantile(boost::math::chi_squared_distribution<double, TDoublePolicy>(dof),
                                  probability);
    } catch (...) {
        std::fesetenv(&outside);
        throw;
    }
    std::fesetenv(&outside);
    return q;
}

double PointThreshold(const TNoiseLevels& levels, double level)
{
    return levels.Background * ChiSquareQuantile(levels.PointDof, level) / levels.PointDof;
}

double GlobalThreshold(const TNoiseLevels& levels, double level)
{
    return levels.Background * ChiSquareQuantile(levels.GlobalDof, level) / levels.GlobalDof;
}
