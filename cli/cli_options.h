#pragma once
// The command line of the batch tool: the window's commands with the window's defaults and
// ranges, numbers always written with a point.

#include "coherence/coherence_command.h"
#include "engine/analysis_params.h"
#include "inference/period_band.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that asks for something the window would never offer; exit status 2.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TCliMode { Help, Version, OneD, TwoD, Coherence };

// coherence: the two series, the test of their coherence, and the matrices and table asked for.
struct TCliCoherence {
    std::string X, Y; // a series' column name or its place from 1; empty: the first two
    TCoherenceChoice Choice;
    std::string CoherencePath, CrossPowerPath, PhasePath; // .npy, steps x samples
    std::string SpectraPath; // .csv, a line per row
};

struct TCliOptions {
    TCliMode Mode = TCliMode::Help;
    std::vector<std::string> Inputs;
    std::string Output;    // 1d: the picture (.gif, .bmp or .png)
    std::string OutDir;    // 2d: where RESULT.GIF and RESULT.TIFF go; empty: the default.
                           // Many files: DIR/NAME.FORMAT (1d) or DIR/NAME/ (2d)
    std::string Format = "png"; // many 1d files: the pictures' format
    bool Quiet = false;         // no progress
    std::string Locale;    // regional format of INPUT; empty: the system's
    std::string CoefsPath; // 1d: matrices after normalisation and contrast (.npy)
    std::string RawCoefsPath;
    std::string PowerPath;        // 1d: the power relative to white noise (.npy)
    std::string ComplexCoefsPath; // 1d: the transform at unit energy in the data's units
    std::string OneDSpectraPath;  // 1d: per series and row, the background and the levels
    std::string ScalesPath; // a CSV line per band row (1d) or frame (2d)
    bool Axes = false;      // 1d: rulers and legend values around the picture
    bool Cone = false;      // 1d: the cone of influence shaded
    bool Significance = false; // 1d: the significance contour (every series' power made)
    // 1d: a band of periods (in the period ruler's units) or the whole grid, and its files.
    std::optional<TBandChoice> Band;
    std::string BandPowerPath;   // the scale-averaged variance and its level
    std::string ReconstructPath; // the band-pass reconstruction
    std::string RidgePath;       // the ridge
    double RidgeMinPower = 0;    // the least power relative to white noise of a ridge point
    bool RidgeMinGiven = false;
    TAnalysisParams Params;
    TCliCoherence Coherence;
};

// Whether a 1d run is to make every series' power: for the contour or for a file of it.
bool PowerWanted(const TCliOptions& options);

// A run over a list of files into a folder, one result per input.
bool ManyFiles(const TCliOptions& options);

// Throws EUsage for a command line the tool cannot run (no arguments at all among them),
// before any file is read.
TCliOptions ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
