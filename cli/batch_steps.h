#pragma once
// The steps every batch job takes, whatever it analyses (batch_commands.cpp).

#include "cli/batch_commands.h"
#include "data/data_loader.h"
#include "data/data_table.h"

#include <cstddef>
#include <functional>
#include <string>

class TBatchProgress;
class TMemoryGate;

// Loads the input as the window's open command does; a failure is reported as its box words
// it, a refusal by `check` (before the input is decoded) like a failed analysis. Warns, naming
// the file and the series, about what the table holds but its pictures do not show.
bool Load(const TCliOptions& options, const std::string& input, TDataTable& table,
          TBatchProgress& progress, const TFailureReport& report, const TInputCheck& check = {});

// The bytes the loaded table holds, part of what a job reserves of the memory budget.
std::size_t TableBytes(const TDataTable& table);

// Runs `analysis` and turns its failure into an outcome.
TJobOutcome Guarded(const TFailureReport& report, const std::function<TJobOutcome()>& analysis);

// Reports that the input holds no series to analyse.
TJobOutcome NothingToAnalyse(const TFailureReport& report);

// A job over the series of its input, guarded as Guarded: the annotation fonts load while the
// input is read; `analysis` runs on a table that holds series, else the job fails saying so.
TJobOutcome GuardedSeriesJob(const TCliOptions& options, const TBatchJob& job,
                             TBatchProgress& progress, const TFailureReport& report,
                             const std::function<TJobOutcome(const TDataTable&)>& analysis);

// A single run: what cannot be written is refused before the input is read; the job's
// failures are said with its input's name. Returns the exit status.
int RunSingle(const std::string& input, const std::function<void()>& checkOutputs,
              const std::function<TJobOutcome(TBatchProgress&, const TFailureReport&,
                                              TMemoryGate&)>& job);
