// The band of periods over a 1-D result: its boxes and check boxes above the picture, the
// band's analysis of every series on the worker thread, and what the view draws of it.

#include "app/tfm_main.h"

#include "app/band_controls.h"
#include "app/cursor_readout.h"
#include "app/result_rulers.h"
#include "spectrogram/band_run.h"


void Tfm_main::SetUpBand()
{
    FBand = new TBandControls(FResultBar, this);
    connect(FBand, &TBandControls::bandChosen, this, &Tfm_main::ComputeBand);
    connect(FBand, &TBandControls::marksChanged, this,
            [this] { FRulers->SetBandMarks(FBand->Marks()); });
    connect(FRulers, &TResultRulers::periodsDragged, FBand, &TBandControls::SetBand);
}

void Tfm_main::ComputeBand()
{
    FRulers->SetBand({});
    const std::shared_ptr<const TOneDReading> reading = FReading;
    if (!reading || FRunner.IsRunning())
        return; // a run under way shows its band when its reading comes
    std::optional<TBandChoice> choice;
    try {
        choice = FBand->Choice();
    } catch (...) {
        ReportFailure(std::current_exception());
        return;
    }
    if (!choice)
        return;
    StartAnalysis([this, reading, choice = *choice](TParameterSource&, TCommandProgress& progress,
                                                    const TDataTable& table) {
        progress.SetStatusText("Band of periods");
        const TBandRun band(reading->Used, reading->Axes.LabelStep, choice, table.RowCount());
        TBandWanted wanted;
        wanted.Reconstruction = wanted.Variance = wanted.Ridge = true;
        TBandShown shown = AnalyseRunBand(band, table, wanted, reading->Used.Ar1,
                                          SignificanceLevel(reading->Used.Level), &progress);
        progress.SetStatusText("O'k");
        return TCommandRunner::TCompletion([this, shown = std::move(shown)]() mutable {
            FRulers->SetBand(std::move(shown));
        });
    });
}
