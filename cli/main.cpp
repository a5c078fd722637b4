// tulvo1d-cli: the window's analyses without a window, for many files and for scripts.
#include "cli/batch_coherence.h"
#include "cli/batch_commands.h"
#include "cli/batch_many_files.h"
#include "cli/console.h"
#include "cli/qt_chatter.h"
#include "cli/signal_cancel.h"
#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "imaging/imagick.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// Dispatches on the parsed mode. Each analysis mode goes to the many-files runner when ManyFiles
// says the run takes a list of inputs into a folder. The final return 1 is reached only for a
// value outside the enum.
int Run(const TCliOptions& options)
{
    switch (options.Mode) {
    case TCliMode::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case TCliMode::Version:
        std::printf("tulvo1d-cli %s\n", TULVO_VERSION);
        return 0;
    case TCliMode::OneD:
        return ManyFiles(options) ? RunManyFiles(options) : RunOneD(options);
    case TCliMode::TwoD:
        return ManyFiles(options) ? RunManyFiles(options) : RunTwoD(options);
    case TCliMode::Coherence:
        return ManyFiles(options) ? RunManyFiles(options) : RunCoherence(options);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first, so it is destroyed after every later local, including the imaging session
    // and the application.
    const TBackgroundWorkJoin background;
    InstallStopSignals();
    SilenceQtChatter();
    // Text is drawn with the window's fonts; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const ImagickSession imaging;
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("tulvo1d");

    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        const TCliOptions options = ParseCommandLine(args);
        // A memory-limit problem fails any analysis run with exit status 2, while --help and
        // --version still work.
        const std::string limitProblem = MemoryLimitProblem();
        if (!limitProblem.empty() && options.Mode != TCliMode::Help &&
            options.Mode != TCliMode::Version)
            throw EUsage(limitProblem);
        // Set only after parsing succeeds, because the quiet flag comes from the parsed options.
        ConfigureConsole(options.Quiet);
        return Run(options);
    } catch (const EUsage& e) {
        PrintError(e.what());
        // With no arguments at all, the whole usage text is printed line by line, each line with
        // the prefix. Otherwise only a pointer to --help is printed.
        if (args.empty())
            PrintErrorLines(UsageText());
        else
            PrintError("see tulvo1d-cli --help");
        return 2;
    }
}
