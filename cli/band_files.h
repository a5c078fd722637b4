#pragma once
// The band files of the batch tool, one line per series and sample:
//   --band-power  series,sample,label,band_variance,band_threshold
//   --reconstruct series,sample,label,value
//   --ridge       series,sample,label,row,period,amplitude,phase,power,in_cone
// `series` counts the series from 0, `label` is the sample's label (a number, or a date as
// yyyy-mm-dd), `row` the grid row as --scales numbers it, `period` in the period ruler's
// units; a sample without a ridge point leaves its ridge fields empty.

#include "cli/cli_options.h"
#include "data/data_table.h"
#include "spectrogram/band_view.h"

#include <functional>
#include <string>

class TBandRun;
class TCommandProgress;
class TOutputSet;

// Whether the command line asks for any band file.
bool WantsBandFiles(const TCliOptions& options);

// The band of every series of `table` with what the command line asks of it: the files',
// and the variance of the strips that --axes draws.
TBandShown AnalyseCommandBand(const TCliOptions& options, const TDataTable& table,
                              const TBandRun& band, TCommandProgress& progress);
// What --axes draws over the bands: the reconstruction and the ridge when their files are
// asked for.
TBandMarks BandMarksOf(const TCliOptions& options);

// Adds the band files asked for to the run's `outputs`; the words of the reconstruction's
// level go to `note`.
void AddBandFiles(const TCliOptions& options, const TDataTable& table, const TBandRun& band,
                  const TBandShown& shown, TOutputSet& outputs,
                  const std::function<void(const std::string&)>& note);
