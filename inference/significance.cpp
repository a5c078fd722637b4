#include "inference/significance.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <cfenv>

double ChiSquareQuantile(double dof, double probability)
{
    // The library's series and root finding may raise floating-point flags on their way to
    // a finite answer; those are not faults of the run, whose checkpoints test the flags.
    std::fenv_t outside;
    std::feholdexcept(&outside);
    double q;
    try {
        q = boost::math::quantile(boost::math::chi_squared_distribution<double>(dof),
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
