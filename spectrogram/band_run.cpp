#include "spectrogram/band_run.h"

#include "data/series_preparation.h"

TBandRun::TBandRun(const TAnalysisParams& params, const TLabelStep& labels,
                   const TBandChoice& choice, int samples)
    : Rows_(RowAxes(params, labels)), RulerUnit_(labels.Even ? labels.Step : 1.0),
      Gaps_(params.Gaps), Detrend_(params.Detrend), Transformer(samples),
      Wave(MakeWavelet(WaveletShapeOf(params)))
{
    std::vector<double> scales, periods;
    for (std::size_t k = 0; k < Rows_.size(); ++k) {
        scales.push_back(Rows_[k].Scale);
        periods.push_back(RulerPeriod(k));
    }
    Band_ = ChosenRows(scales, periods, choice);
    Analysis = std::make_unique<TBandAnalysis>(Transformer, *Wave, std::move(scales));
}

TBandRun::~TBandRun() = default;

std::vector<double> TBandRun::SeriesInDataUnits(const TDataTable& table, int series) const
{
    return TSeriesPreparation(table, Gaps_, Detrend_).Series(series + 1);
}

TBandShown AnalyseRunBand(const TBandRun& band, const TDataTable& table,
                          const TBandWanted& wanted, double alpha, double level,
                          TCommandProgress* progress)
{
    TBandShown shown;
    shown.Rows = band.Band();
    for (int k = 0; k + 1 < table.ColumnCount(); ++k)
        shown.Series.push_back(
            band.Analyse(band.SeriesInDataUnits(table, k), wanted, alpha, level, progress));
    return shown;
}
