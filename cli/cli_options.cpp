/*
 * Turns the command-line words into options. The first word picks the mode. Each word after it is
 * tried, in a fixed order, as a general option, a mode option, or an analysis parameter from the
 * shared parameter tables; any other word is taken as an input. Validate then refuses combinations
 * the run cannot honour, before any file is read. Every refusal is thrown as EUsage with the words
 * the user sees. The usage text builds its parameter lines from the same tables, with the defaults
 * of a default-built parameter set.
 */
#include "cli/cli_options.h"

#include "front/parameter_rules.h"
#include "front/parameter_texts.h"
#include "inference/ar1.h"
#include "imaging/image_formats.h"
#include "imaging/output_formats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// from_chars must consume the whole text. So "1.5x" is refused, and so is "+2", because a leading
// '+' or a space is not accepted. A value outside double's range is refused through its error
// code, and the finiteness test rejects "inf" and "nan".
double ParseDouble(const std::string& option, const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        throw EUsage(option + " takes a number, not \"" + text + "\"");
    return value;
}

// "3.0" is refused because parsing stops at the point; a value beyond int's range comes back as
// result_out_of_range and is refused.
int ParseInt(const std::string& option, const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw EUsage(option + " takes a whole number, not \"" + text + "\"");
    return value;
}

// Returns the word's index as a double, the type SetFieldValue stores. With words {"none",
// "linear"}, "linear" gives 1; an unknown word lists every allowed word in the message.
double Choice(const std::string& option, const std::string& text,
              const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == text)
            return static_cast<double>(i);
    std::string names;
    for (const std::string& word : words)
        names += (names.empty() ? "" : ", ") + word;
    throw EUsage(option + " takes one of " + names + ", not \"" + text + "\"");
}

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// From the last point of the file name on, without the point; "" without one.
std::string ExtensionOf(const std::string& path)
{
    // Only a point after the last slash counts: "out/pic.PNG" gives "PNG", "out.d/pic" gives "",
    // and "pic." gives "".
    const std::size_t slash = path.find_last_of('/');
    const std::size_t point = path.find_last_of('.');
    if (point == std::string::npos || (slash != std::string::npos && point < slash))
        return {};
    return path.substr(point + 1);
}

// A cursor over the argument words; it holds a reference, so those words must outlive it.
class TArgs {
public:
    explicit TArgs(const std::vector<std::string>& args) : args_(args) {}
    bool Done() const { return next_ >= args_.size(); }
    std::string Next() { return args_[next_++]; }
    // The next word is taken as the value whatever it is, so "--x --y" sets X to "--y".
    std::string ValueOf(const std::string& option)
    {
        if (Done())
            throw EUsage(option + " needs a value");
        return Next();
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

// The field's word (NaN: left to the data) or a number; whether it is allowed is asked after.
double ParseAutoNumber(const TFieldTexts& texts, const std::string& text)
{
    // The first choice word is the field's automatic word; NaN stores it.
    if (text == texts.ChoiceWords.front())
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw EUsage(texts.Option + " takes " + texts.ChoiceWords.front() + " or a number, not \"" +
                     text + "\"");
    return value;
}

// A value outside what the analyses can compute is refused here, before any file is read.
double ParseFieldValue(const TFieldTexts& texts, TArgs& args)
{
    const TFieldType type = FieldRange(texts.Field).Type;
    const std::string& option = texts.Option;
    // A flag takes no value word; the value it sets comes from its texts.
    if (type == TFieldType::Flag)
        return texts.FlagSets;
    const std::string text = args.ValueOf(option);
    if (type == TFieldType::Choice)
        return Choice(option, text, texts.ChoiceWords);
    const double value = type == TFieldType::AutoNumber ? ParseAutoNumber(texts, text)
                         : type == TFieldType::Number   ? ParseDouble(option, text)
                                                        : ParseInt(option, text);
    // The range check runs on the parsed number, while the message quotes the text as given.
    if (!FieldValueAllowed(texts.Field, value))
        throw EUsage(FieldRuleText(texts.Field, option) + ", not " + text);
    return value;
}

// An analysis parameter's option; false when `option` names none for this mode.
bool ParseParameterOption(const std::string& option, TArgs& args, TCliOptions& o)
{
    for (const TFieldTexts& texts : ParameterTexts()) {
        // The empty-OldOption test keeps an empty argument from matching every parameter that has
        // no old name.
        const bool named = texts.Option == option ||
                           (!texts.OldOption.empty() && texts.OldOption == option);
        // Only 2d skips the 1d-only parameters, so coherence accepts them as well.
        if (!named || (texts.OneDOnly && o.Mode == TCliMode::TwoD))
            continue;
        SetFieldValue(o.Params, texts.Field, ParseFieldValue(texts, args));
        return true;
    }
    return false;
}

// "P1:P2", two periods above 0 with P1 below P2, or "all".
TBandChoice ParseBand(const std::string& text)
{
    // "2:8" gives Low 2 and High 8. "8:2", "0:4" and "2" are refused. "2:3:4" is refused because
    // "3:4" is not a number.
    TBandChoice band;
    if (text == "all") {
        band.WholeGrid = true;
        return band;
    }
    const std::size_t colon = text.find(':');
    const std::string usage = "--band takes P1:P2, two periods with P1 below P2, or all";
    if (colon == std::string::npos)
        throw EUsage(usage + ", not \"" + text + "\"");
    band.Low = ParseDouble("--band", text.substr(0, colon));
    band.High = ParseDouble("--band", text.substr(colon + 1));
    if (!(band.Low > 0 && band.Low < band.High))
        throw EUsage(usage + ", not \"" + text + "\"");
    return band;
}

bool ParseBandOption(const std::string& option, TArgs& args, TCliOptions& o)
{
    if (option == "--band") o.Band = ParseBand(args.ValueOf(option));
    else if (option == "--band-power") o.BandPowerPath = args.ValueOf(option);
    else if (option == "--reconstruct") o.ReconstructPath = args.ValueOf(option);
    else if (option == "--ridge") o.RidgePath = args.ValueOf(option);
    else if (option == "--ridge-min") {
        o.RidgeMinPower = ParseDouble(option, args.ValueOf(option));
        // The flag records that the option was given, so ValidateBand can demand --ridge even when
        // the power given is 0.
        o.RidgeMinGiven = true;
        if (o.RidgeMinPower < 0)
            throw EUsage("--ridge-min takes a power of 0 or more");
    } else return false;
    return true;
}

bool ParseOneDOption(const std::string& option, TArgs& args, TCliOptions& o)
{
    // The band options are tried first, and ParseBandOption has set the option when it returns
    // true.
    if (ParseBandOption(option, args, o)) return true;
    if (option == "-o") o.Output = args.ValueOf(option);
    else if (option == "--coefs") o.CoefsPath = args.ValueOf(option);
    else if (option == "--raw-coefs") o.RawCoefsPath = args.ValueOf(option);
    else if (option == "--power") o.PowerPath = args.ValueOf(option);
    else if (option == "--complex-coefs") o.ComplexCoefsPath = args.ValueOf(option);
    else if (option == "--spectra") o.OneDSpectraPath = args.ValueOf(option);
    else if (option == "--axes") o.Axes = true;
    else if (option == "--coi") o.Cone = true;
    else if (option == "--signif") o.Significance = true;
    else return false;
    return true;
}

std::uint64_t ParseSeed(const std::string& option, const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // For an unsigned type from_chars accepts no '-', so "-1" is refused as well as anything above
    // 2^64 - 1.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw EUsage(option + " takes a whole number from 0 to 2^64 - 1, not \"" + text + "\"");
    return value;
}

// --ar1 auto (each series' own estimate), A (both series) or A,B (X, then Y).
void ParseAr1(const std::string& text, TCoherenceChoice& choice)
{
    if (text == "auto") {
        choice.AlphaX = choice.AlphaY = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const auto coefficient = [&](const std::string& part) {
        const double alpha = ParseDouble("--ar1", part);
        if (!AR1CoefficientAllowed(alpha))
            throw EUsage("--ar1 takes auto or coefficients above -1 and below 1, not \"" +
                         text + "\"");
        return alpha;
    };
    // Without a comma the single coefficient serves both series: "0.3" sets X and Y to 0.3, and
    // "0.3,0.5" sets X to 0.3 and Y to 0.5.
    const std::size_t comma = text.find(',');
    choice.AlphaX = coefficient(text.substr(0, comma));
    choice.AlphaY =
        comma == std::string::npos ? choice.AlphaX : coefficient(text.substr(comma + 1));
}

std::size_t ParsePairs(const std::string& option, const std::string& text)
{
    const int pairs = ParseInt(option, text);
    // The comparison is made in int, so negative counts fail it as well.
    if (pairs < static_cast<int>(kLeastPairs) || pairs > static_cast<int>(kMostPairs))
        throw EUsage(option + " must lie between " + std::to_string(kLeastPairs) + " and " +
                     std::to_string(kMostPairs) + ", not " + text);
    return static_cast<std::size_t>(pairs);
}

bool ParseCoherenceOption(const std::string& option, TArgs& args, TCliOptions& o)
{
    TCliCoherence& c = o.Coherence;
    // Coherence never reaches ParseOneDOption, so it keeps its own -o, --axes and --coi.
    if (option == "-o") o.Output = args.ValueOf(option);
    else if (option == "--axes") o.Axes = true;
    else if (option == "--coi") o.Cone = true;
    else if (option == "--x") c.X = args.ValueOf(option);
    else if (option == "--y") c.Y = args.ValueOf(option);
    else if (option == "--pairs") c.Choice.Pairs = ParsePairs(option, args.ValueOf(option));
    else if (option == "--seed") c.Choice.Seed = ParseSeed(option, args.ValueOf(option));
    else if (option == "--ar1") ParseAr1(args.ValueOf(option), c.Choice);
    else if (option == "--coherence") c.CoherencePath = args.ValueOf(option);
    else if (option == "--cross-power") c.CrossPowerPath = args.ValueOf(option);
    else if (option == "--phase") c.PhasePath = args.ValueOf(option);
    else if (option == "--spectra") c.SpectraPath = args.ValueOf(option);
    else return false;
    return true;
}

// The modes whose result is a picture: 1d and coherence.
bool PictureMode(const TCliOptions& o)
{
    return o.Mode == TCliMode::OneD || o.Mode == TCliMode::Coherence;
}

void ParseModeArguments(TArgs& args, TCliOptions& o)
{
    // The order matters. Coherence options come before the parameter tables, and 1d options come
    // after them. --format is known only in picture modes, so in 2d it, like -o, is an unknown
    // option. A lone "-" is taken as an input, meaning standard input. Options and inputs may come
    // in any order.
    while (!args.Done()) {
        const std::string arg = args.Next();
        if (arg == "--locale")
            o.Locale = args.ValueOf(arg);
        else if (arg == "--scales")
            o.ScalesPath = args.ValueOf(arg);
        else if (arg == "--out-dir")
            o.OutDir = args.ValueOf(arg);
        else if (arg == "--quiet" || arg == "-q")
            o.Quiet = true;
        else if (PictureMode(o) && arg == "--format")
            o.Format = Lowered(args.ValueOf(arg));
        else if (o.Mode == TCliMode::Coherence && ParseCoherenceOption(arg, args, o))
            continue;
        else if (ParseParameterOption(arg, args, o))
            continue;
        else if (o.Mode == TCliMode::OneD && ParseOneDOption(arg, args, o))
            continue;
        else if (arg.size() > 1 && arg[0] == '-')
            throw EUsage("unknown option " + arg);
        else
            o.Inputs.push_back(arg);
    }
}

// A picture format by its file name ending, without the point ("png", "tif", ...).
bool IsPictureFormat(const std::string& format)
{
    // CoderByExtension goes by a file name, so the format is given a placeholder stem.
    return CoderByExtension("x." + format).has_value();
}

void ValidateBand(const TCliOptions& o)
{
    // The three band outputs are the ones that need a band to work on.
    const bool files =
        !o.BandPowerPath.empty() || !o.ReconstructPath.empty() || !o.RidgePath.empty();
    if (files && !o.Band)
        throw EUsage("--band-power, --reconstruct and --ridge need --band P1:P2 or --band all");
    // Without one of those files, a band is drawn only with --axes.
    if (o.Band && !files && !o.Axes)
        throw EUsage("--band is used by --band-power, --reconstruct, --ridge or --axes");
    if (o.RidgeMinGiven && o.RidgePath.empty())
        throw EUsage("--ridge-min needs --ridge FILE.csv");
    if (files && ManyFiles(o))
        throw EUsage("--band-power, --reconstruct and --ridge take a single input file");
}

// The picture of a bands mode: one output file, or a folder for many, and its format.
void ValidatePicture(const TCliOptions& o)
{
    if (!IsPictureFormat(o.Format))
        throw EUsage("--format takes a picture name ending (" + OutputExtensionsText() +
                     " without the point), not \"" + o.Format + "\"");
    // The rulers, the cone and the contour are drawn in full colour, which a GIF cannot hold.
    const std::string format = ManyFiles(o) ? o.Format : Lowered(ExtensionOf(o.Output));
    if ((o.Axes || o.Cone || o.Significance) && CoderByExtension("x." + format) == "GIF")
        throw EUsage("--axes, --coi and --signif write a full-colour picture, which a GIF "
                     "cannot hold");
    // One input needs -o ending in a picture extension; a folder run names its pictures itself, so
    // -o is refused.
    if (!ManyFiles(o)) {
        if (o.Output.empty())
            throw EUsage("no output picture (-o FILE, or --out-dir DIR for many files)");
        if (!IsPictureFormat(Lowered(ExtensionOf(o.Output))))
            throw EUsage("the output picture's name ends in " + OutputExtensionsText() +
                         ", not \"" + o.Output + "\"");
    } else if (!o.Output.empty()) {
        throw EUsage("-o names one picture; for many files give --out-dir DIR");
    }
}

void ValidateOneD(const TCliOptions& o)
{
    ValidateBand(o);
    ValidatePicture(o);
    const bool files = !o.CoefsPath.empty() || !o.RawCoefsPath.empty() ||
                       !o.ScalesPath.empty() || !o.PowerPath.empty() ||
                       !o.ComplexCoefsPath.empty() || !o.OneDSpectraPath.empty();
    if (ManyFiles(o) && files)
        throw EUsage("--coefs, --raw-coefs, --power, --complex-coefs, --spectra and --scales "
                     "take a single input file");
}

void ValidateCoherence(const TCliOptions& o)
{
    ValidatePicture(o);
    const TCliCoherence& c = o.Coherence;
    if (ManyFiles(o) && (!o.ScalesPath.empty() || !c.CoherencePath.empty() ||
                         !c.CrossPowerPath.empty() || !c.PhasePath.empty() ||
                         !c.SpectraPath.empty()))
        throw EUsage("--coherence, --cross-power, --phase, --scales and --spectra take a single "
                     "input file");
    // ParseCommandLine presets Morlet for coherence, so this refuses only a --wavelet word that
    // overrides it.
    if (o.Params.WaveletKind != wkMorlet)
        throw EUsage("coherence needs --wavelet morlet: the Gaussian difference is real and has "
                     "no phase");
}

void Validate(const TCliOptions& o)
{
    if (o.Inputs.empty())
        throw EUsage("no input file");
    if (o.Mode == TCliMode::OneD)
        ValidateOneD(o);
    if (o.Mode == TCliMode::Coherence)
        ValidateCoherence(o);
    // ManyFiles can be true here without --out-dir only when there is more than one input, since a
    // picture mode with --out-dir counts as many files.
    if (ManyFiles(o) && o.OutDir.empty())
        throw EUsage("many input files need --out-dir DIR");
    if (o.Mode == TCliMode::TwoD && ManyFiles(o) && !o.ScalesPath.empty())
        throw EUsage("--scales takes a single input file");
    if (o.Params.StepKind == ssLogarithmic && !LogarithmicStepAllowed(o.Params.MinScale))
        throw EUsage("a logarithmic step needs a minimum scale of 1 or more");
}

} // namespace

bool PowerWanted(const TCliOptions& options)
{
    // Each of these outputs needs the power against its noise background.
    return options.Significance || !options.PowerPath.empty() ||
           !options.ComplexCoefsPath.empty() || !options.OneDSpectraPath.empty();
}

bool ManyFiles(const TCliOptions& options)
{
    // A 1d or coherence run into a folder names its pictures itself, even for one input.
    return options.Inputs.size() > 1 || (PictureMode(options) && !options.OutDir.empty());
}

// The words come without the program name. --help and --version count only as the first word;
// --help returns default options without any check.
TCliOptions ParseCommandLine(const std::vector<std::string>& args)
{
    TCliOptions o;
    if (args.empty())
        throw EUsage("no command given");
    if (args[0] == "--help" || args[0] == "-h")
        return o;
    if (args[0] == "--version") {
        o.Mode = TCliMode::Version;
        return o;
    }
    if (args[0] == "1d")
        o.Mode = TCliMode::OneD;
    else if (args[0] == "2d")
        o.Mode = TCliMode::TwoD;
    else if (args[0] == "coherence")
        o.Mode = TCliMode::Coherence;
    else
        throw EUsage("the first word is 1d, 2d or coherence, not \"" + args[0] + "\"");
    // Coherence has a phase only with Morlet, so that is its wavelet unless told otherwise.
    if (o.Mode == TCliMode::Coherence)
        o.Params.WaveletKind = wkMorlet;
    TArgs rest(args);
    // Skips the mode word, which the cursor starts on.
    rest.Next();
    ParseModeArguments(rest, o);
    Validate(o);
    return o;
}

namespace {

std::string ShortestText(double value)
{
    // 400 bytes hold any double in fixed notation, which can run past 300 characters. Without a
    // precision, to_chars writes the fewest digits that read back the same value: 0.5 gives "0.5"
    // and 1e-3 gives "0.001".
    char text[400];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, end);
}

std::string JoinedWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : "|") + word;
    return joined;
}

// Which runs take an analysis option: the coherence takes the series' preparation and the
// significance level as 1d does (its --ar1 has a line of its own).
std::string OptionScope(const TFieldTexts& texts)
{
    // Returns "" when a parameter applies to every mode.
    if (!texts.OneDOnly)
        return "";
    switch (texts.Field) {
    case TParamField::Level:
    case TParamField::Padding:
    case TParamField::Detrend:
    case TParamField::Gaps:
        return "1d, coherence: ";
    default:
        return "1d: ";
    }
}

// One usage line per analysis option, with its range and the window's default.
std::string ParameterUsageLines()
{
    const TAnalysisParams defaults;
    std::string lines;
    for (const TFieldTexts& texts : ParameterTexts()) {
        const TFieldRange& range = FieldRange(texts.Field);
        const double value = FieldValue(defaults, texts.Field);
        std::string head = "  " + texts.Option;
        std::string help = OptionScope(texts) + texts.Help;
        switch (range.Type) {
        case TFieldType::Flag:
            break;
        case TFieldType::Number:
        case TFieldType::Integer:
            head += range.Type == TFieldType::Number ? " X" : " N";
            help += ", " + FieldRangeText(texts.Field) + " (" + ShortestText(value) + ")";
            break;
        case TFieldType::Choice:
            head += " " + JoinedWords(texts.ChoiceWords);
            // A choice's stored value is the index of its default word.
            help += " (" + texts.ChoiceWords[static_cast<std::size_t>(value)] + ")";
            break;
        case TFieldType::AutoNumber:
            head += " " + texts.ChoiceWords.front() + "|X";
            help += ", " + FieldRangeText(texts.Field) + " (" +
                    (std::isnan(value) ? texts.ChoiceWords.front() : ShortestText(value)) + ")";
            break;
        }
        // Pads the head to 27 characters so the help texts line up; "  --steps N" (11 characters)
        // gets 16 spaces, and a longer head gets at least two spaces.
        head.resize(std::max<std::size_t>(head.size() + 2, 27), ' ');
        lines += head + help + "\n";
    }
    return lines;
}

} // namespace

std::string UsageText()
{
    // The parameter lines are spliced in under the options heading, before the fixed option lines.
    return R"(Usage:
  tulvo1d-cli 1d INPUT -o OUTPUT [options] [--steps N] [--scale-weight] [--coefs FILE.npy]
      [--raw-coefs FILE.npy] [--power FILE.npy] [--complex-coefs FILE.npy]
      [--spectra FILE.csv] [--scales FILE.csv] [--axes] [--coi] [--signif]
  tulvo1d-cli 1d INPUT... --out-dir DIR [--format png|bmp|gif] [options] [--steps N]
      [--scale-weight] [--axes] [--coi] [--signif]
  tulvo1d-cli 2d INPUT [--out-dir DIR] [options] [--scales FILE.csv]
  tulvo1d-cli 2d INPUT... --out-dir DIR [options]
  tulvo1d-cli coherence INPUT [--x NAME] [--y NAME] -o OUTPUT [--pairs N] [--seed S]
      [--level 90|95|99] [--ar1 auto|A[,B]] [options] [--steps N] [--coherence FILE.npy]
      [--cross-power FILE.npy] [--phase FILE.npy] [--scales FILE.csv] [--spectra FILE.csv]
      [--axes] [--coi]
  tulvo1d-cli coherence INPUT... --out-dir DIR [--format png|bmp|gif] [the same options
      without the .npy and .csv files]
  tulvo1d-cli --help | --version

INPUT is a tab-delimited text table (UTF-8) or an image (.bmp .gif .jpg .jpeg .png .tif
.tiff), read exactly as the window's open command reads it; - reads standard input. 1d
writes the annotated spectrogram to OUTPUT as GIF, PNG, BMP, TIFF or JPEG by its extension;
2d writes RESULT.GIF and RESULT.TIFF into DIR (default: the window's output directory);
coherence writes the cross-wavelet power and the coherence of two series (Morlet) as two
bands to OUTPUT. With many inputs (or 1d and coherence with --out-dir) each INPUT gives
DIR/NAME.FORMAT (1d and coherence, png unless --format says otherwise) or DIR/NAME/ (2d),
NAME being the input's name without its
extension; the files run side by side, a failed one does not stop the others, and a
summary ends the run.

Options (defaults are the window's):
)" + ParameterUsageLines() + R"(  --locale NAME            regional format of INPUT, e.g. ru_RU or en_US (the system's)
  --quiet, -q              no progress (warnings and errors are still written)
  --coefs FILE.npy         1d: the normalised matrices, float64 (series, steps, samples)
  --raw-coefs FILE.npy     1d: the transform's matrices, same shape
  --power FILE.npy         1d: the power relative to white noise, same shape
  --complex-coefs FILE.npy 1d: the transform in the data's units at unit energy, complex128,
                           same shape: |W|^2 is the power times the series' variance
                           (each with its scale vector beside it, FILE.scales.npy)
  --spectra FILE.csv       1d: a line per series and row: scale, periods, the red-noise
                           coefficient, the background, the point's threshold, the global
                           spectrum, its threshold and its degrees of freedom
  --scales FILE.csv        a line per band row, top to bottom: row, scale, period in samples
                           and in the labels' unit (label, days, months or years; empty when
                           the labels are uneven), cone half-width in samples, that unit;
                           2d: a line per frame with its wavelength
  --axes                   1d: scale and period rulers, label ruler and legend values
                           around the picture (a full-colour output: not GIF)
  --coi                    1d: the cone of influence shaded over the bands (not GIF)
  --signif                 1d: the contour of the power above its significance level against
                           the red-noise background, for any output (not GIF); with --axes
                           the global wavelet spectrum beside each band
  --band P1:P2|all         1d: a band of periods, in the period ruler's units (label units
                           when the labels are even, else samples), or the whole grid; with
                           --axes its variance in a strip under the label ruler per series,
                           and over the bands what --reconstruct and --ridge ask for
  --band-power FILE.csv    1d: the band's scale-averaged variance and its significance level
  --reconstruct FILE.csv   1d: the band-pass reconstruction in the data's units
  --ridge FILE.csv         1d: the band's ridge: row, period, amplitude, phase, power
  --ridge-min P            1d: ridge points only where the power is P or more (0)
  --x NAME, --y NAME       coherence: the two series, by column name or place from 1
                           (the first two)
  --pairs N                coherence: AR(1) surrogate pairs of the Monte Carlo level,
                           100..100000 (1000)
  --seed S                 coherence: the surrogates' seed, 0..2^64-1 (1)
  --ar1 auto|A[,B]         coherence: the backgrounds' lag-1 coefficients, -1 < A < 1, B for
                           Y when it differs (auto: each series' own estimate); --level
                           sets the level of both its tests
  --coherence FILE.npy     coherence: R^2, float64 (steps, samples)
  --cross-power FILE.npy   coherence: the cross power relative to the white-noise levels
  --phase FILE.npy         coherence: the phase in radians (each with FILE.scales.npy)
  --spectra FILE.csv       coherence: a line per row: row, scale, periods, ar1_x, ar1_y,
                           cross_threshold, coherence_level

Numbers on the command line are written with a point. Progress goes to stderr: one line
updated in place on a terminal, otherwise one line per phase.
Exit status: 0 success, 2 usage error, 1 any other failure (for many files: any file
failed), 130 after Ctrl+C (SIGINT), 143 after SIGTERM; a stopped run leaves no output.
)";
}
