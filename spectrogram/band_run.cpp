#include "spectrogram/band_run.h"

TBandRun::TBandRun(const TAnalysisParams& params, const TLabelStep& labels,
                   const TBandChoice& choice, int samples)
    : Rows_(RowAxes(params, labels)), RulerUnit_(labels.Even ? labels.Step : 1.0),
      Transformer(samples), Wave(MakeWavelet(WaveletShapeOf(params)))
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

std::vector<double> SeriesInDataUnits(const TDataTable& table, int series)
{
    return table.ReadColumn(table.ColumnName(series + 1));
}
