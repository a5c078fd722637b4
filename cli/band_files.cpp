/*
 * Builds the batch tool's three band CSV texts from a band analysis and adds the requested ones to
 * the run's outputs. AnalyseCommandBand turns the command-line paths into a TBandWanted and runs
 * the band over the table. AddBandFiles then walks each analysed series and appends one line per
 * sample to every text whose result vector is non-empty. A file is added only when its path was
 * given. The sample labels are formatted once and shared by all series.
 */
#include "cli/band_files.h"

#include "cli/scales_csv.h"
#include "spectrogram/band_run.h"
#include "spectrogram/result_axes.h"

#include <cmath>

namespace {

// The label of every sample as the files write it.
std::vector<std::string> LabelFields(const TDataTable& table)
{
    // Column 0 holds the labels. When it is a date column, each label is written as date text;
    // otherwise it is written as a CSV number.
    const bool dates = table.ColumnKind(0) == ckDate;
    std::vector<std::string> fields;
    for (const double label : LabelValues(table))
        fields.push_back(dates ? LabelText(label, true).toStdString() : CsvNumber(label));
    return fields;
}

// The files' texts, series after series.
struct TBandTexts {
    std::string Power = "series,sample,label,band_variance,band_threshold\n";
    std::string Reconstruction = "series,sample,label,value\n";
    std::string Ridge = "series,sample,label,row,period,amplitude,phase,power,in_cone\n";
};

std::string RidgeFields(const TBandRun& band, const TRidgePoint& point, int sample, int samples)
{
    // A negative row marks a sample with no ridge point. Five commas give six empty fields, so the
    // line still matches the header's six ridge columns, from row to in_cone.
    if (point.Row < 0)
        return ",,,,,";
    const std::size_t row = static_cast<std::size_t>(point.Row);
    // This is the distance to the nearer end of the series. With 100 samples, sample 3 is 3 from
    // the start and 96 from the end, so the distance is 3. The sample is inside the cone when that
    // distance is below the row's CoiSamples.
    const double fromEnd = std::min(sample, samples - 1 - sample);
    const bool inCone = fromEnd < band.Rows()[row].CoiSamples;
    return std::to_string(point.Row) + "," + CsvNumber(band.RulerPeriod(row)) + "," +
           CsvNumber(point.Amplitude) + "," + CsvNumber(point.Phase) + "," +
           CsvNumber(point.Power) + "," + (inCone ? "1" : "0");
}

void AddSeries(int series, const std::vector<std::string>& labels, const TBandRun& band,
               const TBandResult& result, TBandTexts& texts)
{
    // The label count sets the sample count, so every non-empty result vector indexed below must
    // hold at least that many entries.
    const int samples = static_cast<int>(labels.size());
    for (int j = 0; j < samples; ++j) {
        const std::string head =
            std::to_string(series) + "," + std::to_string(j) + "," + labels[j] + ",";
        // An empty vector means that part was not computed for this series, so it adds no lines to
        // its text.
        if (!result.BandVariance.empty())
            texts.Power += head + CsvNumber(result.BandVariance[j]) + "," +
                           CsvNumber(result.BandThreshold) + "\n";
        if (!result.Reconstruction.empty())
            texts.Reconstruction += head + CsvNumber(result.Reconstruction[j]) + "\n";
        if (!result.Ridge.empty())
            texts.Ridge += head + RidgeFields(band, result.Ridge[j], j, samples) + "\n";
    }
}

} // namespace

bool WantsBandFiles(const TCliOptions& options)
{
    return !options.BandPowerPath.empty() || !options.ReconstructPath.empty() ||
           !options.RidgePath.empty();
}

TBandShown AnalyseCommandBand(const TCliOptions& options, const TDataTable& table,
                              const TBandRun& band, TCommandProgress& progress)
{
    TBandWanted wanted;
    // Variance is also computed for --axes, which draws the band strips, even when no band power
    // file is asked for.
    wanted.Variance = !options.BandPowerPath.empty() || options.Axes;
    wanted.Reconstruction = !options.ReconstructPath.empty();
    wanted.Ridge = !options.RidgePath.empty();
    wanted.RidgeMinPower = options.RidgeMinPower;
    return AnalyseRunBand(band, table, wanted, options.Params.Ar1,
                          SignificanceLevel(options.Params.Level), &progress);
}

TBandMarks BandMarksOf(const TCliOptions& options)
{
    // The reconstruction and ridge marks are drawn exactly when their files are asked for.
    return {!options.ReconstructPath.empty(), !options.RidgePath.empty()};
}

void AddBandFiles(const TCliOptions& options, const TDataTable& table, const TBandRun& band,
                  const TBandShown& shown, TOutputSet& outputs,
                  const std::function<void(const std::string&)>& note)
{
    const std::vector<std::string> labels = LabelFields(table);
    TBandTexts texts;
    // Series are numbered from 0 in the order of shown.Series, and their lines follow one another
    // in each text.
    for (std::size_t k = 0; k < shown.Series.size(); ++k)
        AddSeries(static_cast<int>(k), labels, band, shown.Series[k], texts);
    if (!options.BandPowerPath.empty())
        AddTextFile(outputs, options.BandPowerPath, texts.Power);
    if (!options.ReconstructPath.empty()) {
        AddTextFile(outputs, options.ReconstructPath, texts.Reconstruction);
        // The note on the reconstruction's level is sent only when the reconstruction file is
        // written.
        note(ReconstructionLevelNote(band));
    }
    if (!options.RidgePath.empty())
        AddTextFile(outputs, options.RidgePath, texts.Ridge);
}
