/*
 * Starts from the 1-D result axes of the table and replaces the band names and legends with the
 * two coherence bands: log2 cross power spanning the run's LogLo to LogHi, and R² coherence fixed
 * at 0 to 1.
 */
#include "coherence/coherence_axes.h"

#include "coherence/coherence_picture.h"

TResultAxes DescribeCoherence(const TDataTable& table, const TAnalysisParams& used,
                              const TCoherenceRun& run)
{
    TResultAxes axes = DescribeResult(table, used);
    axes.Names = {CrossBandCaption(run.NameX, run.NameY),
                  CoherenceBandCaption(run.NameX, run.NameY)};
    axes.BandLegends = {{QStringLiteral("log2 взаимной мощности"), run.LogLo, run.LogHi},
                        {QStringLiteral("когерентность R²"), 0.0, 1.0}};
    return axes;
}
