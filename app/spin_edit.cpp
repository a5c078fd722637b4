/*
 * Makes the spin box's text read-only, swaps its palette for a red or default one as warning, and
 * drops Page Up/Down before reporting every key by keyDown.
 */
#include "app/spin_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    lineEdit()->setReadOnly(true);
}

void SetWarningBackground(QWidget& box, bool warn)
{
    QPalette colours;
    if (warn)
        colours.setColor(QPalette::Base, Qt::red);
    // A default-built palette gives the normal background back.
    box.setPalette(colours);
}

void TSpinEdit::SetWarning(bool warn)
{
    FWarning = warn;
    SetWarningBackground(*this, warn);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    const bool pageKey = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (pageKey)
        event->accept(); // the owner steps by its own amount
    else
        QSpinBox::keyPressEvent(event);
    emit keyDown(event->key());
}
