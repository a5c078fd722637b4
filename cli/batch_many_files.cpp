/*
 * Runs a batch of inputs and writes each one's result into the output folder. It first refuses any
 * two inputs that would write the same name and prepares the folder. Then it starts one worker per
 * core, never more than there are inputs, with the calling thread as the last of them. Workers
 * take inputs by index from a shared atomic counter and pass each job through one shared memory
 * gate. Outcomes are added to the shared tally, and once every worker has joined the run ends with
 * a stop message or a summary.
 */
#include "cli/batch_many_files.h"

#include "cli/batch_coherence.h"
#include "cli/batch_commands.h"
#include "cli/batch_progress.h"
#include "cli/console.h"
#include "cli/memory_gate.h"
#include "cli/output_checks.h"
#include "cli/signal_cancel.h"
#include "engine/memory_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace {

// Shared by every worker: Next is the index of the next unclaimed input, and the other three count
// finished jobs.
struct TTally {
    std::atomic<std::size_t> Next{0};
    std::atomic<std::size_t> Done{0};
    std::atomic<std::size_t> Failed{0};
    std::atomic<std::size_t> Written{0};
};

TBatchJob JobFor(const TCliOptions& options, const std::string& input)
{
    std::string dir = options.OutDir;
    // The trailing '/' makes the name join under the folder: OutDir "res" and input
    // "data/week.01.txt" in 1d with format png give "res/week.01.png".
    if (dir.back() != '/')
        dir += '/';
    const std::string name = OutputName(input);
    // Coherence writes a picture, as 1d does; 2d gets a folder of its own, "res/week.01/".
    if (options.Mode == TCliMode::OneD || options.Mode == TCliMode::Coherence)
        return {input, dir + name + "." + options.Format, {}};
    return {input, {}, dir + name + "/"};
}

std::string Stem(const std::string& input)
{
    return std::filesystem::path(input).stem().string();
}

// Two inputs of one name would write the same result. A replaced name is said once.
void CheckOutputNames(const std::vector<std::string>& inputs)
{
    std::map<std::string, std::string> byName;
    for (const std::string& input : inputs) {
        const std::string name = OutputName(input);
        // The name differs from the stem only when OutputName put a "_" in front of it.
        if (name != Stem(input))
            PrintWarning(input + ": the name \"" + Stem(input) +
                         "\" would not stay inside the output folder; its result is named \"" +
                         name + "\"");
        // A repeated name makes emplace fail; `at` then points to the first input, so "a/x.txt"
        // after "b/x.csv" names both.
        const auto [at, fresh] = byName.emplace(name, input);
        if (!fresh)
            throw EUsage(input + " and " + at->second + " would both write " + at->first);
    }
}

// "1 file", "2 files".
std::string Files(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

void RunFiles(const TCliOptions& options, TTally& tally, TMemoryGate& gate)
{
    const std::size_t count = options.Inputs.size();
    // The atomic post-increment hands each index to exactly one worker. Once a stop signal
    // arrives, no new job starts; jobs already running are left to end as they do.
    for (std::size_t i = tally.Next++; i < count && StopSignal() == 0; i = tally.Next++) {
        const TBatchJob job = JobFor(options, options.Inputs[i]);
        const TFailureReport report = [&job](const std::string& text) {
            PrintError(ShownInput(job.Input) + ": " + text);
        };
        TBatchProgress silent(true);
        const auto run = options.Mode == TCliMode::OneD        ? RunOneDJob
                         : options.Mode == TCliMode::Coherence ? RunCoherenceJob
                                                               : RunTwoDJob;
        const TJobOutcome outcome = run(options, job, silent, report, gate);
        // Each bool adds 0 or 1, so a Stopped outcome counts in neither total.
        tally.Failed += outcome == TJobOutcome::Failed;
        tally.Written += outcome == TJobOutcome::Written;
        // `done` is this worker's own value of the increment, so the counts printed keep rising
        // even when workers finish at once.
        const std::size_t done = ++tally.Done;
        if (ConsoleStyle() == TProgressStyle::Terminal)
            PrintProgress(std::to_string(done) + " of " + Files(count) + " done");
    }
}

} // namespace

std::string OutputName(const std::string& input)
{
    const std::string stem = Stem(input);
    return stem.empty() || stem == "." || stem == ".." ? "_" + stem : stem;
}

int RunManyFiles(const TCliOptions& options)
{
    CheckOutputNames(options.Inputs);
    try {
        PrepareOutputFolder(options.OutDir);
    } catch (const EOutputCheck& e) {
        PrintError(e.what());
        return 1;
    }
    TMemoryGate gate(MemoryBudget());
    TTally tally;
    // hardware_concurrency may return 0, which the clamp raises to 1.
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, options.Inputs.size());
    std::vector<std::jthread> threads;
    // Starting at 1 leaves room for the calling thread, which runs as the last worker below.
    for (std::size_t w = 1; w < workers; ++w)
        threads.emplace_back([&] { RunFiles(options, tally, gate); });
    RunFiles(options, tally, gate);
    // Destroying each jthread joins it, so the tally read after this line is final.
    threads.clear(); // joins
    EndProgressLine();
    if (StopSignal() != 0) {
        PrintError("stopped; " + std::to_string(tally.Written) + " of " +
                   Files(options.Inputs.size()) + " written");
        return StoppedExitStatus();
    }
    // Failed is read once, so the summary and the exit status agree.
    const std::size_t failed = tally.Failed;
    std::printf("%s: %zu written, %zu failed\n", Files(options.Inputs.size()).c_str(),
                tally.Written.load(), failed);
    return failed > 0 ? 1 : 0;
}
