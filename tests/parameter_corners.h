#pragma once
// The corners of the wavelet parameters' ranges and of the scale ranges, taken from the
// schema: every analysis must compute each of them without a fault.

#include "engine/analysis_params.h"

#include <cmath>
#include <vector>

// The least and the largest value a field takes (its Min is excluded for Alpha).
inline std::vector<double> FieldEnds(TParamField field)
{
    const TFieldRange& range = FieldRange(field);
    const double least = range.MinExcluded ? std::nextafter(range.Min, range.Max) : range.Min;
    std::vector<double> ends = {least, range.Max};
    if (range.Magnitude)
        ends.insert(ends.end(), {-least, -range.Max});
    return ends;
}

// Each wavelet at each end of its parameters, each over the widest scale grids.
inline std::vector<TAnalysisParams> ParameterCorners()
{
    std::vector<TAnalysisParams> wavelets;
    for (const double alpha : FieldEnds(TParamField::Alpha)) {
        TAnalysisParams p;
        p.Alpha = alpha;
        wavelets.push_back(p);
    }
    for (const double k0 : FieldEnds(TParamField::K0))
        for (const double sigma : FieldEnds(TParamField::Sigma)) {
            TAnalysisParams p;
            p.WaveletKind = wkMorlet;
            p.K0 = k0;
            p.Sigma = sigma;
            wavelets.push_back(p);
        }
    const TFieldRange& maxScale = FieldRange(TParamField::MaxScale);
    const TFieldRange& minScale = FieldRange(TParamField::MinScale);
    std::vector<TAnalysisParams> corners;
    for (TAnalysisParams p : wavelets) {
        p.Steps = static_cast<int>(FieldRange(TParamField::Steps).Min);
        p.MaxScale = static_cast<int>(maxScale.Max);
        p.MinScale = static_cast<int>(minScale.Min);
        p.StepKind = ssLinear;
        corners.push_back(p);
        p.MinScale = 1;
        p.StepKind = ssLogarithmic;
        corners.push_back(p);
    }
    return corners;
}
