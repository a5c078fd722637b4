// The coherence command of the window: the two series chosen in the lists of the parameter
// page, its picture on the result page with the rulers and the readout of its bands.

#include "app/tfm_main.h"

#include "app/coherence_readout.h"
#include "app/cursor_readout.h"
#include "app/result_rulers.h"
#include "coherence/coherence_command.h"
#include "data/data_table.h"
#include "front/recorded_parameters.h"
#include "ui_tfm_main.h"

#include <QCheckBox>
#include <QComboBox>

// The list indices are read here on the GUI thread and captured by value, so the worker only sees
// the copied choice. The bool from StartAnalysis is dropped: when a command is already running,
// the click does nothing.
void Tfm_main::DoCoherence()
{
    TCoherenceChoice choice;
    choice.X = ui->cbSeriesX->currentIndex();
    choice.Y = ui->cbSeriesY->currentIndex();
    StartAnalysis([this, choice](TParameterSource& parameters, TCommandProgress& progress,
                                 const TDataTable& table) {
        return RunCoherence(choice, parameters, progress, table);
    });
}

TCommandRunner::TCompletion Tfm_main::RunCoherence(const TCoherenceChoice& choice,
                                                   TParameterSource& parameters,
                                                   TCommandProgress& progress,
                                                   const TDataTable& table)
{
    // Every parameter is read through used, and its record (used.Seen) goes into the reading.
    TRecordedParameters used(parameters);
    // The level and the background of the power analysis serve both of coherence's tests.
    TCoherenceChoice chosen = choice;
    chosen.Level = used.Level();
    chosen.AlphaX = chosen.AlphaY = used.Ar1();
    // The leading :: calls the free DoCoherence, not this member. An empty optional gives an empty
    // completion, so nothing on the GUI changes.
    std::optional<TCoherenceRun> run =
        ::DoCoherence(table, used, chosen, progress, FLevelsCache.get());
    if (!run)
        return {};
    // The picture is moved out first, because *run is then moved whole into ReadingOfCoherence.
    QImage picture = std::move(run->Picture);
    std::shared_ptr<const TCoherenceReading> reading =
        ReadingOfCoherence(table, used.Seen, std::move(*run));
    return [this, picture = std::move(picture), reading] {
        // ShowResult must come first: it calls ShowOneDReading(nullptr), which resets
        // FCoherenceReading and would wipe a reading set before it.
        ShowResult(picture);
        ShowCoherenceReading(reading);
        ui->page->setCurrentWidget(ui->tsResult); // the user wants to see it now
    };
}

void Tfm_main::ShowCoherenceReading(std::shared_ptr<const TCoherenceReading> reading)
{
    // This clears the 1-D state: axes empty, cone, band and significance hidden, FCoherenceReading
    // reset. The next two lines then put back the coherence axes and the cone. The reading is
    // stored last so that reset does not undo it.
    ShowOneDReading(nullptr);
    Rulers()->SetAxes(reading ? reading->Axes : TResultAxes());
    ConeBox()->setVisible(reading != nullptr);
    FCoherenceReading = std::move(reading);
}

QString Tfm_main::ReadoutAt(QPoint pixel)
{
    if (FCoherenceReading)
        return CoherenceTextAt(*FCoherenceReading, pixel);
    QString text = FReadout->TextAt(pixel);
    int series = 0, row = 0, sample = 0;
    // Band text is added only when the 1-D readout has text and the pixel falls on a series and
    // sample inside the bands.
    if (!text.isEmpty() && PixelInBands(FRulers->Axes(), pixel, series, row, sample)) {
        const QString band = BandReadout(FRulers->Axes(), FRulers->Band(), series, sample);
        if (!band.isEmpty())
            text += QStringLiteral("  |  ") + band;
    }
    return text;
}

void Tfm_main::FillSeriesLists()
{
    QStringList names;
    // Column 0 is skipped, so list item i names table column i+1.
    for (int column = 1; column < mb->ColumnCount(); ++column)
        names << QString::fromStdString(mb->ColumnName(column));
    for (QComboBox* list : {ui->cbSeriesX, ui->cbSeriesY}) {
        list->clear();
        list->addItems(names);
    }
    // Three columns give two names, so X=0 and Y=1. One series leaves Y at -1, and an empty table
    // leaves both at -1.
    ui->cbSeriesX->setCurrentIndex(names.isEmpty() ? -1 : 0);
    ui->cbSeriesY->setCurrentIndex(names.size() < 2 ? -1 : 1);
}
