#pragma once
// Answers the window's boxes and file dialogs in place of a person, and remembers what was
// asked and what was handed to the desktop.

#include "app/user_dialogs.h"

#include <QList>

#include <functional>

struct TShownBox {
    QString Title;
    QString Text;
    QMessageBox::StandardButton Button;
};

class TAnsweringDialogs : public TUserDialogs {
public:
    QString OpenAnswer; // empty: the user cancels
    int OpenChoice = -1; // the open dialog's choice; -1: as the dialog proposed it
    QString SaveAnswer;
    QString SaveFilterAnswer; // empty: the filter the dialog proposed
    QList<TShownBox> Boxes;
    QList<TFileDialogSpec> OpenRequests;
    QList<TFileDialogSpec> SaveRequests;
    QStringList OpenedDocuments;
    std::function<void()> WhileBoxShows; // looks at the window while a box is up

    void ShowError(QWidget*, const QString& title, const QString& text,
                   QMessageBox::StandardButton button) override
    {
        Boxes.append({title, text, button});
        if (WhileBoxShows)
            WhileBoxShows();
    }
    TOpenChoice GetOpenFileName(QWidget*, const TFileDialogSpec& spec) override
    {
        OpenRequests.append(spec);
        return {OpenAnswer, OpenChoice < 0 ? spec.ChoiceIndex : OpenChoice};
    }
    TSaveChoice GetSaveFileName(QWidget*, const TFileDialogSpec& spec) override
    {
        SaveRequests.append(spec);
        return {SaveAnswer, SaveFilterAnswer.isEmpty() ? spec.SelectedFilter : SaveFilterAnswer};
    }
    void OpenDocument(const QString& path) override { OpenedDocuments.append(path); }
};
