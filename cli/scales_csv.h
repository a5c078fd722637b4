#pragma once
// The scale files of the batch tool: a CSV line per band row (1-D) or per frame (2-D), the
// power's levels per series and row, and the scale vector beside the coefficient matrices as
// FILE.scales.npy.

#include "spectrogram/row_axes.h"

#include <string>
#include <vector>

struct TOneDPower;

// A number as the CSV files write it: the shortest text that reads back the same double;
// empty for NaN (no value), so scripts read a missing field.
std::string CsvNumber(double value);

// "row,scale,period_samples,period_label,coi_samples,label_unit", then one line per row, top
// to bottom; period_label is in label_unit ("label" for evenly spaced numbers; "days",
// "months" or "years" for dates), both empty where the labels are uneven.
std::string OneDScalesCsv(const std::vector<TRowAxis>& rows, const TLabelStep& labels);

// "series,row,scale,period_samples,period_label,ar1,background,threshold,global_power,
// global_threshold,global_dof", one line per series whose power was made and row, in order;
// the levels are of the power relative to white noise.
std::string OneDSpectraCsv(const std::vector<TRowAxis>& rows, const TOneDPower& power);

// "frame,scale,wavelength_pixels", one line per frame, first to last.
std::string TwoDScalesCsv(const std::vector<double>& scales,
                          const std::vector<double>& wavelengths);

class TOutputSet;

// `text` as the file `path`, a member of the run's `outputs`.
void AddTextFile(TOutputSet& outputs, const std::string& path, const std::string& text);

// FILE.npy -> FILE.scales.npy (the extension replaced, or appended when there is none).
std::string ScalesNpyPath(const std::string& matrixPath);
void AddScalesNpy(TOutputSet& outputs, const std::string& path, const std::vector<double>& scales);
