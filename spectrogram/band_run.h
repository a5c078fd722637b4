#pragma once
// The band of periods of a 1-D run, for each of its series in the data's units: the band as
// the user names it (periods in the ruler's units) on the run's grid and length, made once,
// and the analysis of one series after another.

#include "data/data_table.h"
#include "engine/analysis_params.h"
#include "inference/band_analysis.h"
#include "inference/period_band.h"
#include "spectrogram/band_view.h"
#include "spectrogram/row_axes.h"

#include <memory>
#include <string>
#include <vector>

class TBandRun {
public:
    // The band `choice` of a run of `params` over series of `samples` values whose labels
    // step as `labels` says (periods in the ruler's units: label units when even, else
    // samples). Throws EBandRefused for a band the grid cannot give.
    TBandRun(const TAnalysisParams& params, const TLabelStep& labels, const TBandChoice& choice,
             int samples);
    ~TBandRun();

    // Series `values` (the run's length, in the data's units, prepared as the run prepares
    // its series) against the AR(1) background of `alpha` (NaN: estimated), significant at
    // `level`.
    TBandResult Analyse(const std::vector<double>& values, const TBandWanted& wanted,
                        double alpha, double level, TCommandProgress* progress) const
    {
        return Analysis->Analyse(Band_, values, wanted, alpha, level, progress);
    }

    const std::vector<TRowAxis>& Rows() const { return Rows_; }
    const std::vector<std::size_t>& Band() const { return Band_; }
    const TBandLevels& Levels() const { return Analysis->Levels(); }
    // A row's period in the ruler's units.
    double RulerPeriod(std::size_t row) const { return Rows_[row].PeriodSamples * RulerUnit_; }
    // What one sample is in the ruler's units: the label step when even, else 1.
    double RulerUnit() const { return RulerUnit_; }
    // How the run fills the gaps of its series and takes their trend off.
    TGapFill Gaps() const { return Gaps_; }
    TDetrend Detrend() const { return Detrend_; }

private:
    const std::vector<TRowAxis> Rows_;
    const double RulerUnit_;
    const TGapFill Gaps_;
    const TDetrend Detrend_;
    const T1WaveTransformer Transformer;
    const std::unique_ptr<TWave1D> Wave;
    std::vector<std::size_t> Band_;
    std::unique_ptr<TBandAnalysis> Analysis;
};

// How exactly the whole grid gives a series back, and between which periods (ruler units):
// "reconstruction level L, exact within R % between periods A and B".
std::string ReconstructionLevelNote(const TBandRun& band);

// The band of every series of `table` (in the data's units, its gaps and trend as the run
// prepares them), each against its own AR(1) background (`alpha`, NaN:
// estimated), significant at `level`; `progress` hears of the rows and may stop the work.
TBandShown AnalyseRunBand(const TBandRun& band, const TDataTable& table,
                          const TBandWanted& wanted, double alpha, double level,
                          TCommandProgress* progress);
