/*
 * Computes the coherence of two series of one input from the command line. It writes the picture,
 * the optional coherence, cross-power and phase matrices as .npy files with companion scale files,
 * a per-row spectra CSV and a scales CSV. RunCoherence checks that every output path can be
 * written before anything is loaded. RunCoherenceJob, inside GuardedSeriesJob, then resolves the
 * two series and checks the picture size against the format. It reserves memory through the gate,
 * runs DoCoherence and adds every file to one TOutputSet, which is committed only at the end.
 */
#include "cli/batch_coherence.h"

#include "cli/batch_progress.h"
#include "cli/batch_steps.h"
#include "cli/memory_gate.h"
#include "cli/npy_writer.h"
#include "cli/output_checks.h"
#include "cli/scales_csv.h"
#include "coherence/coherence_axes.h"
#include "coherence/coherence_command.h"
#include "coherence/coherence_picture.h"
#include "front/recorded_parameters.h"
#include "imaging/output_formats.h"
#include "imaging/output_set.h"
#include "picture/picture_export.h"
#include "spectrogram/annotations.h"

#include <charconv>

namespace {

// A series by its column's name, else by its place among the series (1 for the first);
// `fallback` (counted from 0) when not given.
int SeriesIndex(const TDataTable& table, const std::string& given, int fallback)
{
    if (given.empty())
        return fallback;
    // Column 0 holds the labels, so series k lives in column k + 1.
    const int series = table.ColumnCount() - 1;
    for (int k = 0; k < series; ++k)
        if (table.ColumnName(k + 1) == given)
            return k;
    // A name match wins over a number, so a column named "2" is found by name even if it is not
    // the second series. Otherwise the whole string must parse as an integer from 1 to the series
    // count. For example, "2x", "0" or a value above the count all reach the exception.
    int place = 0;
    const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), place);
    if (ec == std::errc() && end == given.data() + given.size() && place >= 1 && place <= series)
        return place - 1;
    throw EGeneric("The table has no series \"" + given + "\"");
}

// "row,scale,period_samples,period_label,ar1_x,ar1_y,cross_threshold,coherence_level", a line
// per row, top to bottom; fields without a value are empty.
std::string SpectraCsv(const std::vector<TRowAxis>& rows, const TCoherenceRun& run)
{
    std::string text =
        "row,scale,period_samples,period_label,ar1_x,ar1_y,cross_threshold,coherence_level\n";
    // Row i of the axes and index i of CrossThresholds and Levels describe the same scale row. The
    // two AR1 coefficients repeat on every line.
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += std::to_string(i) + "," + CsvNumber(rows[i].Scale) + "," +
                CsvNumber(rows[i].PeriodSamples) + "," + CsvNumber(rows[i].PeriodLabel) + "," +
                CsvNumber(run.Result.AlphaX) + "," + CsvNumber(run.Result.AlphaY) + "," +
                CsvNumber(run.Result.CrossThresholds[i]) + "," + CsvNumber(run.Levels[i]) + "\n";
    return text;
}

void AddMatrix(TOutputSet& outputs, const std::string& path, const TCoherenceRun& run,
               const std::vector<double>& values)
{
    if (path.empty())
        return;
    // Each matrix is written as one block shaped number of scales × samples.
    TNpyWriter writer(outputs, path, {run.Scales.size(), run.Samples});
    writer.Append(values);
    writer.Finish();
    // Each matrix gets a companion scales .npy, whose path ScalesNpyPath derives from the matrix
    // path.
    AddScalesNpy(outputs, ScalesNpyPath(path), run.Scales);
}

void AddTables(const TCliCoherence& wanted, const TCoherenceRun& run, const TResultAxes& axes,
               TOutputSet& outputs)
{
    AddMatrix(outputs, wanted.CoherencePath, run, run.Coherence);
    AddMatrix(outputs, wanted.CrossPowerPath, run, run.CrossPower);
    AddMatrix(outputs, wanted.PhasePath, run, run.Phase);
    if (!wanted.SpectraPath.empty())
        AddTextFile(outputs, wanted.SpectraPath, SpectraCsv(axes.Rows, run));
}

} // namespace

TJobOutcome RunCoherenceJob(const TCliOptions& options, const TBatchJob& job,
                            TBatchProgress& progress, const TFailureReport& report,
                            TMemoryGate& gate)
{
    return GuardedSeriesJob(options, job, progress, report, [&](const TDataTable& table) {
        const TCliCoherence& wanted = options.Coherence;
        TCoherenceChoice choice = wanted.Choice;
        // The significance level comes from the shared parameters and replaces whatever the
        // coherence choice carried.
        choice.Level = SignificanceLevel(options.Params.Level);
        // Without an explicit x or y, the first two series are compared.
        choice.X = SeriesIndex(table, wanted.X, 0);
        choice.Y = SeriesIndex(table, wanted.Y, 1);
        const std::size_t samples = static_cast<std::size_t>(table.RowCount());
        // The picture's size, frame included, is checked against the output format before any
        // memory is reserved or any analysis is run.
        RequireOutputFormat(job.Picture, samples + kFrameWidth,
                            CoherencePictureHeight(options.Params.Steps) + kFrameHeight);
        // The ticket holds the reserved bytes for the rest of the job. While waiting for room, the
        // gate checks for cancellation.
        const TMemoryGate::TTicket room(
            gate, gate.Reserve(TableBytes(table) + CoherenceRunBytes(samples, options.Params.Steps),
                               [&] { progress.CheckCancelled(); }));
        TFixedParameters params(options.Params);
        TRecordedParameters used(params);
        const std::optional<TCoherenceRun> run = DoCoherence(table, used, choice, progress);
        // An empty result is reported as nothing to analyse and fails the job.
        if (!run)
            return NothingToAnalyse(report);
        // A cancellation made during the run is honoured before any output is built.
        progress.CheckCancelled();
        const TResultAxes axes = DescribeCoherence(table, used.Seen, *run);
        TOutputSet outputs;
        // Axes or cone annotations wrap the picture; otherwise the bare picture is exported.
        if (options.Axes || options.Cone)
            ExportGraphic(PictureWithAxes(run->Picture, axes, options.Axes, options.Cone),
                          job.Picture, outputs);
        else
            ExportGraphic(run->Picture, job.Picture, outputs);
        AddTables(wanted, *run, axes, outputs);
        if (!options.ScalesPath.empty())
            AddTextFile(outputs, options.ScalesPath, OneDScalesCsv(axes.Rows, axes.LabelStep));
        // Nothing is put in place before Commit, so an exception earlier in the job leaves no
        // partial output.
        outputs.Commit();
        return TJobOutcome::Written;
    });
}

int RunCoherence(const TCliOptions& options)
{
    // Only the first input is analysed.
    const TBatchJob job{options.Inputs.front(), options.Output, {}};
    const TCliCoherence& c = options.Coherence;
    return RunSingle(
        job.Input,
        [&] {
            // Every given output path is checked before the input is loaded, so an unwritable path
            // fails the run early.
            for (const std::string& path : {options.Output, options.ScalesPath, c.CoherencePath,
                                            c.CrossPowerPath, c.PhasePath, c.SpectraPath})
                if (!path.empty())
                    CheckFileCanBeWritten(path);
        },
        [&](TBatchProgress& progress, const TFailureReport& report, TMemoryGate& gate) {
            return RunCoherenceJob(options, job, progress, report, gate);
        });
}
