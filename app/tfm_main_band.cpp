// The band of periods over a 1-D result: its boxes and check boxes above the picture, the
// band's analysis of every series on the worker thread, and what the view draws of it.

#include "app/tfm_main.h"

#include "app/band_controls.h"
#include "app/cursor_readout.h"
#include "app/result_rulers.h"
#include "spectrogram/band_run.h"

namespace {

// What starts the band's note in the status bar (ReconstructionLevelNote's first words).
const std::string kNoteStart = "  (reconstruction level";

} // namespace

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
    // The run's closing words (its warnings), without the note of an earlier band.
    QString status = StatusText();
    if (const qsizetype note = status.indexOf(QString::fromStdString(kNoteStart)); note >= 0)
        status.truncate(note);
    StartAnalysis([this, reading, choice = *choice, closing = status.toStdString()](
                      TParameterSource&, TCommandProgress& progress, const TDataTable& table) {
        progress.SetStatusText("Band of periods");
        const TBandRun band(reading->Used, reading->Axes.LabelStep, choice, table.RowCount());
        TBandWanted wanted;
        wanted.Reconstruction = wanted.Variance = wanted.Ridge = true;
        TBandShown shown = AnalyseRunBand(band, table, wanted, reading->Used.Ar1,
                                          SignificanceLevel(reading->Used.Level), &progress);
        // How exactly this grid gives a series back, after what the run closed with.
        progress.SetStatusText(closing + "  (" + ReconstructionLevelNote(band) + ")");
        return TCommandRunner::TCompletion([this, shown = std::move(shown)]() mutable {
            FRulers->SetBand(std::move(shown));
        });
    });
}
