#pragma once
// The coherence of two series of an input, from the command line.

#include "cli/batch_commands.h"

// As RunOneDJob, for the coherence picture and its matrices and tables.
TJobOutcome RunCoherenceJob(const TCliOptions& options, const TBatchJob& job,
                            TBatchProgress& progress, const TFailureReport& report,
                            TMemoryGate& gate);

// A single input, as RunOneD.
int RunCoherence(const TCliOptions& options);
