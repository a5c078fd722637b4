/*
 * Reads the label column, its spacing and the wavelet's shape from a table and parameters, then
 * gives each row of the scale grid its scale, its Fourier period in samples and in label units,
 * and its cone half-width.
 */
#include "spectrogram/row_axes.h"

#include "engine/scales.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<double> LabelValues(const TDataTable& table)
{
    // Table rows count from 1, so sample i comes from row i+1; a negative row count gives no
    // labels.
    std::vector<double> labels(static_cast<std::size_t>(std::max(table.RowCount(), 0)));
    for (int row = 1; row <= table.RowCount(); ++row)
        labels[static_cast<std::size_t>(row - 1)] = table.CellAsNumber(row, 0);
    return labels;
}

TLabelStep LabelStepOf(const std::vector<double>& labels, bool dates, int finestDigit)
{
    const TLabelSpacing spacing = LabelSpacingOf(labels, dates, finestDigit);
    // Uneven spacing always reports the label unit, whatever unit the spacing found.
    return {spacing.Even(), dates, spacing.Step, spacing.Even() ? spacing.Unit : TLabelUnit::Label};
}

TLabelStep LabelStepOf(const TDataTable& table)
{
    return LabelStepOf(LabelValues(table), table.ColumnKind(0) == ckDate, table.FinestDigit(0));
}

TWaveletShape WaveletShapeOf(const TAnalysisParams& params)
{
    return {params.WaveletKind, params.Alpha, params.K0, params.Sigma};
}

std::vector<TRowAxis> RowAxes(const TAnalysisParams& params, const TLabelStep& labels)
{
    const TWaveletShape wave = WaveletShapeOf(params);
    // The cone is proportional to the scale; its factor takes a search, done once.
    const double eFolding = EFoldingTime(wave);
    const std::vector<double> grid =
        ScaleGrid(params.StepKind, params.MaxScale, params.MinScale, params.Steps);
    std::vector<TRowAxis> rows;
    rows.reserve(grid.size());
    for (const double scale : grid) {
        const double period = FourierPeriod(wave, scale);
        rows.push_back({scale, period,
                        labels.Even ? period * labels.Step
                                    : std::numeric_limits<double>::quiet_NaN(),
                        eFolding * std::fabs(scale)});
    }
    return rows;
}

TScaleWarnings RunScaleWarnings(const TAnalysisParams& params, int samples)
{
    // The same grid arguments as RowAxes, so each warning matches a band row.
    return ScaleWarningsOf(WaveletShapeOf(params),
                           ScaleGrid(params.StepKind, params.MaxScale, params.MinScale,
                                     params.Steps),
                           samples);
}
