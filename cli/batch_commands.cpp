/*
 * Drives the batch tool's single-input 1-D and 2-D runs. It loads a table and prints its warnings,
 * guards each job so that failures become reports and cancellations become a stopped outcome, and
 * runs the analysis with its memory reservation and output files. RunOneD and RunTwoD build a
 * TBatchJob and give RunSingle a pre-check of the output paths and a job. RunSingle prefixes each
 * report with the input's shown name and maps the outcome to an exit status. In a 1-D job,
 * TCoefficientFiles receives each series' matrices as an observer and streams them into .npy
 * writers, and every file goes into one TOutputSet committed at the end.
 */
#include "cli/batch_commands.h"

#include "cli/band_files.h"
#include "cli/batch_progress.h"
#include "cli/batch_steps.h"
#include "cli/console.h"
#include "cli/memory_gate.h"
#include "cli/npy_writer.h"
#include "cli/output_checks.h"
#include "cli/scales_csv.h"
#include "cli/signal_cancel.h"
#include "data/data_loader.h"
#include "data/table_warnings.h"
#include "engine/memory_budget.h"
#include "data/input_bytes.h"
#include "front/failure_text.h"
#include "front/output_directory.h"
#include "front/parameter_rules.h"
#include "front/recorded_parameters.h"
#include "front/regional_format_qt.h"
#include "front/table_warning_texts.h"
#include "imaging/image_formats.h"
#include "imaging/output_set.h"
#include "picture/picture_export.h"
#include "plane/wavelet2d_periods.h"
#include "spectrogram/annotations.h"
#include "spectrogram/band_run.h"
#include "spectrogram/oned_command.h"
#include "spectrogram/oned_estimate.h"
#include "spectrogram/result_axes.h"
#include "spectrogram/row_axes.h"
#include "twod/twod_estimate.h"
#include "twod/twod_command.h"

#include <QLocale>
#include <memory>

namespace {

// The system's regional format, the numbers and dates found from the data where the file
// does not read under it; --locale names the format outright.
TReadingChoice ChoiceOf(const TCliOptions& options)
{
    // Without --locale, the system format is the starting point, and the loader may still detect
    // the decimal separator and date form from the data.
    if (options.Locale.empty())
        return RegionalFormatFromLocale(QLocale::system());
    TReadingChoice named(RegionalFormatFromLocale(QLocale(QString::fromStdString(options.Locale))));
    // A named locale is taken as given: detection of the decimal separator and date form is
    // switched off.
    named.FindDecimalSeparator = named.FindDateForm = false;
    return named;
}

} // namespace

bool Load(const TCliOptions& options, const std::string& input, TDataTable& table,
          TBatchProgress& progress, const TFailureReport& report, const TInputCheck& check)
{
    // Records that the caller's input check threw, so its exception is rethrown to the caller
    // instead of being reported as a load error.
    bool refused = false;
    // Wraps the caller's check so that its exceptions are marked as refusals. An empty check lets
    // every input through.
    const TInputCheck checkFirst = [&](const TInput& bytes) {
        try {
            if (check)
                check(bytes);
        } catch (...) {
            refused = true;
            throw;
        }
    };
    try {
        // Each report of lines read is also a cancellation point.
        const auto showLines = [&](long long lines) {
            progress.LinesRead(lines);
            progress.CheckCancelled();
        };
        const TReadingChoice choice = ChoiceOf(options);
        // The input "-" is read from standard input; any other value is a file path.
        const TLoaded loaded =
            input == "-" ? LoadData(ReadStandardInput(), choice, table, showLines, checkFirst)
                         : LoadDataFile(input, choice, table, showLines, checkFirst);
        // When the input loaded as a picture, the layout and table warnings are skipped.
        if (loaded.Picture)
            return true;
        if (const std::string note = LayoutNote(loaded.Layout, choice.Format); !note.empty())
            PrintWarning(ShownInput(input) + ": " + note);
        for (const std::string& line :
             TableWarningLines(FindTableWarnings(table), options.Params.Gaps))
            PrintWarning(ShownInput(input) + ": " + line);
        return true;
    } catch (...) {
        // Cancellations and refusals by the check propagate to the caller. Any other failure is
        // reported, and Load returns false.
        if (DescribeFailure(std::current_exception()).Cancelled || refused)
            throw;
        report(BatchLoadErrorText(std::current_exception()));
    }
    return false;
}

namespace {

// Passes each series' matrices to the .npy files that were asked for, members of the run's
// outputs.
class TCoefficientFiles : public TOneDObserver {
public:
    TCoefficientFiles(const TCliOptions& options, const TDataTable& table, TOutputSet& outputs)
    {
        // Every matrix file has the shape series × steps × samples, and the series count leaves
        // out the label column.
        const std::vector<std::size_t> shape = {
            static_cast<std::size_t>(table.ColumnCount() - 1),
            static_cast<std::size_t>(options.Params.Steps),
            static_cast<std::size_t>(table.RowCount())};
        // An empty path gives a null writer, which the callbacks below then skip.
        const auto writer = [&](const std::string& path, TNpyType type = TNpyType::Float64) {
            return path.empty() ? nullptr
                                : std::make_unique<TNpyWriter>(outputs, path, shape, type);
        };
        raw_ = writer(options.RawCoefsPath);
        final_ = writer(options.CoefsPath);
        power_ = writer(options.PowerPath);
        complex_ = writer(options.ComplexCoefsPath, TNpyType::Complex128);
    }
    void RawCoefficients(int, const std::vector<double>& coefs) override
    {
        if (raw_)
            raw_->Append(coefs);
    }
    void FinalCoefficients(int, const std::vector<double>& coefs) override
    {
        if (final_)
            final_->Append(coefs);
    }
    void Power(int, const std::vector<double>& power) override
    {
        if (power_)
            power_->Append(power);
    }
    // UnitEnergyCoefficients dereferences complex_ without a check. It depends on the run calling
    // it only when this returns true.
    bool WantsUnitEnergyCoefficients() const override { return complex_ != nullptr; }
    void UnitEnergyCoefficients(int, const std::vector<double>& re,
                                const std::vector<double>& im) override
    {
        complex_->AppendComplex(re, im);
    }
    // When this is false, the job passes no observer at all.
    bool Wanted() const { return raw_ || final_ || power_ || complex_; }
    void Finish()
    {
        // Only the writers that exist are finished; null ones are skipped.
        for (const std::unique_ptr<TNpyWriter>* file : {&raw_, &final_, &power_, &complex_})
            if (*file)
                (*file)->Finish();
    }

private:
    std::unique_ptr<TNpyWriter> raw_, final_, power_, complex_;
};

} // namespace

std::size_t TableBytes(const TDataTable& table)
{
    // This estimates the table's memory as rows × columns × kTableCellBytes. For example, 10 000
    // rows and 3 columns give 30 000 cells.
    return static_cast<std::size_t>(table.RowCount()) *
           static_cast<std::size_t>(table.ColumnCount()) * kTableCellBytes;
}

namespace {

// How the job's picture is written.
TOneDExport ExportOf(const TCliOptions& options, const TBatchJob& job)
{
    // The power legend is drawn only with axes, and only when the picture shows power or
    // significance.
    const bool power = options.Significance || options.Params.OutputKind == okPower;
    // An unknown extension gives an empty coder name.
    return {CoderByExtension(job.Picture).value_or(""), options.Axes, options.Cone,
            options.Significance, options.Axes && power};
}

std::size_t TwoDEstimate(const TDataTable& table)
{
    // The 2-D estimate adds the table's cells to what the run needs for that many rows and
    // columns.
    return TableBytes(table) + TwoDRunBytes(static_cast<std::size_t>(table.RowCount()),
                                            static_cast<std::size_t>(table.ColumnCount()));
}

// The scale files asked for beside the picture and the matrices.
void AddOneDScaleFiles(const TCliOptions& options, const TResultAxes& axes, TOutputSet& outputs)
{
    // The plain scales feed one companion .npy beside each matrix file that was asked for.
    std::vector<double> scales;
    for (const TRowAxis& row : axes.Rows)
        scales.push_back(row.Scale);
    if (!options.ScalesPath.empty())
        AddTextFile(outputs, options.ScalesPath, OneDScalesCsv(axes.Rows, axes.LabelStep));
    // The spectra CSV needs the power axes; without them, that file is not added.
    if (!options.OneDSpectraPath.empty() && axes.Power)
        AddTextFile(outputs, options.OneDSpectraPath, OneDSpectraCsv(axes.Rows, *axes.Power));
    for (const std::string& matrix : {options.CoefsPath, options.RawCoefsPath, options.PowerPath,
                                      options.ComplexCoefsPath})
        if (!matrix.empty())
            AddScalesNpy(outputs, ScalesNpyPath(matrix), scales);
}

// The band the command line asks for, on the grid and labels of `table`; null without one.
std::unique_ptr<const TBandRun> ChosenBand(const TCliOptions& options, const TDataTable& table)
{
    // Without a band option, no band is run.
    if (!options.Band)
        return nullptr;
    return std::make_unique<const TBandRun>(
        options.Params, LabelStepOf(table),
        *options.Band, table.RowCount());
}

// The run's picture with what the command line draws around and over it.
QImage AnnotatedPicture(const TCliOptions& options, const QImage& picture,
                        const TResultAxes& axes, const std::optional<TBandShown>& band)
{
    // With none of axes, cone or significance asked for, the picture goes out unchanged.
    if (!options.Axes && !options.Cone && !options.Significance)
        return picture;
    const QImage out =
        PictureWithAxes(picture, axes, options.Axes, options.Cone, options.Significance);
    // Band strips are drawn only under --axes, placed against the size of the picture before
    // annotation.
    return band && options.Axes
               ? PictureWithBand(out, axes, *band, BandMarksOf(options), picture.size())
               : out;
}

} // namespace

TJobOutcome Guarded(const TFailureReport& report, const std::function<TJobOutcome()>& analysis)
{
    try {
        return analysis();
    } catch (...) {
        // A cancellation anywhere in the analysis becomes Stopped without a report. Every other
        // exception is reported once and becomes Failed.
        const TFailureText failure = DescribeFailure(std::current_exception());
        if (failure.Cancelled)
            return TJobOutcome::Stopped;
        report(DefaultReportText(failure));
        return TJobOutcome::Failed;
    }
}

TJobOutcome NothingToAnalyse(const TFailureReport& report)
{
    report("nothing to analyse.");
    return TJobOutcome::Failed;
}

TJobOutcome GuardedSeriesJob(const TCliOptions& options, const TBatchJob& job,
                             TBatchProgress& progress, const TFailureReport& report,
                             const std::function<TJobOutcome(const TDataTable&)>& analysis)
{
    return Guarded(report, [&] {
        // The font warm-up stays alive for the whole analysis of the job.
        const TAnnotationFontsWarmUp fonts;
        TDataTable table;
        if (!Load(options, job.Input, table, progress, report))
            return TJobOutcome::Failed;
        // A table needs a label column and at least one series column.
        if (!table.IsOpen() || table.IsEmpty() || table.ColumnCount() < 2)
            return NothingToAnalyse(report);
        return analysis(table);
    });
}

namespace {

int ExitStatus(TJobOutcome outcome)
{
    switch (outcome) {
    case TJobOutcome::Written:
        return 0;
    case TJobOutcome::Failed:
        return 1;
    case TJobOutcome::Stopped:
        // A stopped run says that nothing was written and exits with the stopped status.
        PrintError("stopped, nothing written");
        return StoppedExitStatus();
    }
    // This is reached only for a value outside the three enumerators.
    return 1;
}

} // namespace

int RunSingle(const std::string& input, const std::function<void()>& checkOutputs,
              const std::function<TJobOutcome(TBatchProgress&, const TFailureReport&,
                                              TMemoryGate&)>& job)
{
    TBatchProgress progress;
    // What the log still holds back belongs before the failure.
    const TFailureReport report = [&progress](const std::string& text) {
        progress.Flush();
        PrintError(text);
    };
    // The output checks run first, under the same guard, so an unwritable path fails before
    // loading or reserving memory.
    TJobOutcome outcome = Guarded(report, [&] {
        checkOutputs();
        return TJobOutcome::Written;
    });
    if (outcome != TJobOutcome::Written)
        return ExitStatus(outcome);
    // The memory gate is created only once the output checks have passed.
    TMemoryGate gate(MemoryBudget());
    // As in a run of many files, where a log or a parallel run mixes the messages of many.
    const TFailureReport reportOfInput = [&report, &input](const std::string& text) {
        report(ShownInput(input) + ": " + text);
    };
    outcome = job(progress, reportOfInput, gate);
    // Held-back progress is flushed after the job, whatever its outcome.
    progress.Flush();
    return ExitStatus(outcome);
}

std::string ShownInput(const std::string& input)
{
    return input == "-" ? "standard input" : input;
}

TJobOutcome RunOneDJob(const TCliOptions& options, const TBatchJob& job,
                       TBatchProgress& progress, const TFailureReport& report, TMemoryGate& gate)
{
    return GuardedSeriesJob(options, job, progress, report, [&](const TDataTable& table) {
        const TOneDExport writing = ExportOf(options, job);
        CheckPictureFitsFormat(job.Picture, table, options.Params.Steps, writing);
        if (table.RowCount() >= kMinSeriesSamples) // else the run refuses the table
            for (const std::string& line :
                 ScaleWarningLines(RunScaleWarnings(options.Params, table.RowCount())))
                PrintWarning(ShownInput(job.Input) + ": " + line);
        // A band the grid cannot give is refused before the analysis (which refuses a table
        // too short for any).
        const std::unique_ptr<const TBandRun> band =
            table.RowCount() >= kMinSeriesSamples ? ChosenBand(options, table) : nullptr;
        // The whole run, the picture's writing included, before any work.
        const TAnalysisParams& p = options.Params;
        // What the run keeps depends on the output kind, on whether power is wanted and on whether
        // complex coefficients are written.
        const TOneDKeeps keeps =
            OneDKeepsOf(p.OutputKind, PowerWanted(options), !options.ComplexCoefsPath.empty());
        // A run and export that cannot fit are refused here, before memory is reserved.
        RequireOneDRunAndExport(table, p.Steps, p.Padding, writing, TableBytes(table), keeps);
        // The reservation covers the same total that was just checked: the table plus the run and
        // its export.
        const TMemoryGate::TTicket room(
            gate, gate.Reserve(TableBytes(table) +
                                   OneDRunAndExportBytes(table, p.Steps, p.Padding, writing, keeps),
                               [&] { progress.CheckCancelled(); }));
        TFixedParameters params(options.Params);
        TRecordedParameters used(params);
        // Every file of the run is put in place at the end, together, or none is.
        TOutputSet outputs;
        TCoefficientFiles files(options, table, outputs);
        // Without .npy files no observer: the run then keeps no matrix it does not need.
        const std::optional<TOneDResult> result =
            OneDAnalysis(table, used, progress, TOneDOptions{PowerWanted(options)},
                         files.Wanted() ? &files : nullptr);
        if (!result)
            return NothingToAnalyse(report);
        progress.CheckCancelled();
        const bool described = options.Axes || options.Cone || PowerWanted(options) ||
                               !options.ScalesPath.empty() || files.Wanted();
        // Axes are described only when something uses them; otherwise an empty TResultAxes is
        // passed on.
        const TResultAxes axes =
            described ? DescribeResult(table, used.Seen, &result->Power) : TResultAxes{};
        // The band runs after the main analysis and reports through the same progress.
        const std::optional<TBandShown> shown =
            band ? std::optional(AnalyseCommandBand(options, table, *band, progress))
                 : std::nullopt;
        ExportGraphic(AnnotatedPicture(options, result->Picture, axes, shown), job.Picture,
                      outputs);
        // The writers are finished before the scale and band files are added, and all of them wait
        // for Commit.
        files.Finish();
        if (described)
            AddOneDScaleFiles(options, axes, outputs);
        // Band files need both a band result and at least one band path.
        if (shown && WantsBandFiles(options))
            AddBandFiles(options, table, *band, *shown, outputs, [&](const std::string& text) {
                progress.Flush();
                PrintNote(text);
            });
        outputs.Commit();
        return TJobOutcome::Written;
    });
}

TJobOutcome RunTwoDJob(const TCliOptions& options, const TBatchJob& job,
                       TBatchProgress& progress, const TFailureReport& report, TMemoryGate& gate)
{
    return Guarded(report, [&] {
        TDataTable table;
        if (!Load(options, job.Input, table, progress, report, RequireTwoDRunOfPicture))
            return TJobOutcome::Failed;
        // The output folder is prepared before memory is reserved.
        PrepareOutputFolder(job.Folder);
        const TMemoryGate::TTicket room(
            gate, gate.Reserve(TwoDEstimate(table), [&] { progress.CheckCancelled(); }));
        TFixedParameters params(options.Params);
        TRecordedParameters used(params);
        TOutputSet outputs;
        const std::optional<TTwoDResult> result =
            DoTulvo2D(table, job.Folder, used, progress, outputs);
        if (!result)
            return NothingToAnalyse(report);
        if (!options.ScalesPath.empty()) {
            std::vector<double> wavelengths;
            // Each 2-D scale becomes a wavelength through the parameters the run recorded.
            for (const double scale : result->Scales)
                wavelengths.push_back(Wavelength2D(used.Seen, scale));
            AddTextFile(outputs, options.ScalesPath, TwoDScalesCsv(result->Scales, wavelengths));
        }
        outputs.Commit();
        // Progress is flushed before the GIF and TIFF paths are printed on standard output, one
        // per line.
        progress.Flush();
        std::printf("%s\n%s\n", result->GifPath.c_str(), result->TiffPath.c_str());
        return TJobOutcome::Written;
    });
}

int RunOneD(const TCliOptions& options)
{
    const TBatchJob job{options.Inputs.front(), options.Output, {}};
    return RunSingle(
        job.Input,
        [&] {
            for (const std::string& path :
                 {options.Output, options.CoefsPath, options.RawCoefsPath, options.PowerPath,
                  options.ComplexCoefsPath, options.OneDSpectraPath, options.ScalesPath,
                  options.BandPowerPath, options.ReconstructPath, options.RidgePath})
                if (!path.empty())
                    CheckFileCanBeWritten(path);
        },
        [&](TBatchProgress& progress, const TFailureReport& report, TMemoryGate& gate) {
            return RunOneDJob(options, job, progress, report, gate);
        });
}

int RunTwoD(const TCliOptions& options)
{
    std::string dir = options.OutDir.empty() ? OutputDirectory() : options.OutDir;
    // The folder gets a trailing slash so that file names can be appended to it directly.
    if (dir.back() != '/')
        dir += '/';
    const TBatchJob job{options.Inputs.front(), {}, dir};
    // The pre-check prepares the folder instead of testing single files, so a folder that cannot
    // be made fails before loading.
    return RunSingle(job.Input, [&] { PrepareOutputFolder(dir); },
                     [&](TBatchProgress& progress, const TFailureReport& report,
                         TMemoryGate& gate) {
                         return RunTwoDJob(options, job, progress, report, gate);
                     });
}
