/*
 * Builds the band of a 1-D run once, then analyses one series after another against it. The
 * constructor lays out the rows, the ruler unit and the transformer for the padded length, and
 * picks the band rows from the rows' scales and ruler periods. It then hands the scales to the
 * band analysis. ReconstructionLevelNote words the Hermitian reconstruction level for the user,
 * and AnalyseRunBand prepares and analyses each series of a table.
 */
#include "spectrogram/band_run.h"

#include "data/series_preparation.h"
#include "engine/padding.h"

#include <cmath>
#include <cstdio>

TBandRun::TBandRun(const TAnalysisParams& params, const TLabelStep& labels,
                   const TBandChoice& choice, int samples)
    : Rows_(RowAxes(params, labels)), RulerUnit_(labels.Even ? labels.Step : 1.0),
      Gaps_(params.Gaps), Detrend_(params.Detrend),
      Transformer(PaddedLength(samples, params.Padding)),
      Wave(MakeWavelet(WaveletShapeOf(params)))
{
    std::vector<double> scales, periods;
    for (std::size_t k = 0; k < Rows_.size(); ++k) {
        scales.push_back(Rows_[k].Scale);
        periods.push_back(RulerPeriod(k));
    }
    // scales is still whole here, because the next line moves it into the analysis.
    Band_ = ChosenRows(scales, periods, choice);
    Analysis = std::make_unique<TBandAnalysis>(Transformer, *Wave, std::move(scales),
                                               params.Padding);
}

TBandRun::~TBandRun() = default;

namespace {

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

std::string ReconstructionLevelNote(const TBandRun& band)
{
    const TBandLevel& level = band.Levels().Hermitian;
    std::string note = "reconstruction level " + Number(level.Level);
    // A NaN ripple gives the level alone, with no range of periods.
    if (std::isnan(level.Ripple))
        return note + "; no period of the grid lies clear of its ends";
    const double unit = band.RulerUnit();
    return note + ", exact within " + Number(100 * level.Ripple) + " % between periods " +
           Number(level.ShortPeriod * unit) + " and " + Number(level.LongPeriod * unit);
}


TBandShown AnalyseRunBand(const TBandRun& band, const TDataTable& table,
                          const TBandWanted& wanted, double alpha, double level,
                          TCommandProgress* progress)
{
    const TSeriesPreparation preparation(table, band.Gaps(), band.Detrend());
    TBandShown shown;
    shown.Rows = band.Band();
    // Each column but the first is a series: column k + 1 becomes entry k of shown.Series.
    for (int k = 0; k + 1 < table.ColumnCount(); ++k)
        shown.Series.push_back(
            band.Analyse(preparation.Series(k + 1), wanted, alpha, level, progress));
    return shown;
}
