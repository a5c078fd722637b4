/*
 * Builds the text of the scale and spectra CSV files line by line, and adds text files and
 * one-dimensional scale arrays to a run's output set. Every number goes through CsvNumber, so a
 * NaN becomes an empty field and any other value becomes its shortest round-trip text. Row, frame
 * and series indices start at 0.
 */
#include "cli/scales_csv.h"

#include "cli/npy_writer.h"
#include "spectrogram/power_bands.h"

#include "imaging/output_set.h"

#include <charconv>
#include <cmath>

std::string CsvNumber(double value)
{
    if (std::isnan(value))
        return {};
    char text[64];
    // Without a format argument, to_chars gives the shortest text that reads back as the same
    // double, and it does not depend on the locale. 64 characters are enough for any double.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

namespace {

const char* LabelUnitName(const TLabelStep& labels)
{
    // When the labels are uneven, label_unit is empty on every line.
    if (!labels.Even)
        return "";
    switch (labels.Unit) {
    case TLabelUnit::Days: return "days";
    case TLabelUnit::Months: return "months";
    case TLabelUnit::Years: return "years";
    default: return "label";
    }
}

} // namespace

std::string OneDScalesCsv(const std::vector<TRowAxis>& rows, const TLabelStep& labels)
{
    const std::string unit = LabelUnitName(labels);
    std::string text = "row,scale,period_samples,period_label,coi_samples,label_unit\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += std::to_string(i) + "," + CsvNumber(rows[i].Scale) + "," +
                CsvNumber(rows[i].PeriodSamples) + "," + CsvNumber(rows[i].PeriodLabel) + "," +
                CsvNumber(rows[i].CoiSamples) + "," + unit + "\n";
    return text;
}

std::string OneDSpectraCsv(const std::vector<TRowAxis>& rows, const TOneDPower& power)
{
    std::string text = "series,row,scale,period_samples,period_label,ar1,background,threshold,"
                       "global_power,global_threshold,global_dof\n";
    for (std::size_t k = 0; k < power.Series.size(); ++k) {
        // Series without power are skipped, so the series numbers in the file can have gaps.
        if (!power.Has(k))
            continue;
        const TSeriesPower& series = power.Series[k];
        // Lines stop at the shorter of the row axis and the series' global spectrum.
        for (std::size_t j = 0; j < rows.size() && j < series.Global.size(); ++j)
            text += std::to_string(k) + "," + std::to_string(j) + "," + CsvNumber(rows[j].Scale) +
                    "," + CsvNumber(rows[j].PeriodSamples) + "," +
                    CsvNumber(rows[j].PeriodLabel) + "," + CsvNumber(series.Alpha) + "," +
                    CsvNumber(series.Levels[j].Background) + "," +
                    CsvNumber(series.PointThresholds[j]) + "," + CsvNumber(series.Global[j]) +
                    "," + CsvNumber(series.GlobalThresholds[j]) + "," +
                    CsvNumber(series.Levels[j].GlobalDof) + "\n";
    }
    return text;
}

std::string TwoDScalesCsv(const std::vector<double>& scales,
                          const std::vector<double>& wavelengths)
{
    std::string text = "frame,scale,wavelength_pixels\n";
    for (std::size_t i = 0; i < scales.size(); ++i)
        text += std::to_string(i) + "," + CsvNumber(scales[i]) + "," +
                CsvNumber(i < wavelengths.size() ? wavelengths[i] : NAN) + "\n";
    return text;
}

void AddTextFile(TOutputSet& outputs, const std::string& path, const std::string& text)
{
    outputs.AddBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string ScalesNpyPath(const std::string& matrixPath)
{
    const std::size_t slash = matrixPath.find_last_of('/');
    const std::size_t dot = matrixPath.find_last_of('.');
    // A dot counts as an extension only when it comes after the last slash and is not the first
    // character of the name. So "m.npy" gives "m.scales.npy", "out/.npy" gives
    // "out/.npy.scales.npy", and "out/a.b/c" gives "out/a.b/c.scales.npy".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? matrixPath.substr(0, dot) : matrixPath) + ".scales.npy";
}

void AddScalesNpy(TOutputSet& outputs, const std::string& path, const std::vector<double>& scales)
{
    // A single dimension, the number of scales.
    TNpyWriter writer(outputs, path, {scales.size()});
    writer.Append(scales);
    writer.Finish();
}
