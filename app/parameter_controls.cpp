/*
 * Reads analysis parameters from the widgets of a form. The constructor looks up one control per
 * field of kAllParamFields by object name and throws at once if any is absent. Read then chooses
 * how to read by the control's type. AutoNumber combo boxes give a number or NaN, spin boxes their
 * value, check boxes 0 or 1, other combo boxes and radio groups their index, and line edits a
 * regional number. ReadWaveletNumber is the shared parser that turns text into a double or throws
 * EConvertError.
 */
#include "app/parameter_controls.h"

#include "app/radio_group.h"
#include "data/number_reader.h"
#include "engine/errors.h"
#include "front/parameter_rules.h"
#include "front/parameter_texts.h"
#include "front/regional_format_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include <limits>
#include <stdexcept>

double ReadWaveletNumber(const QString& text, const RegionalFormat& format)
{
    const std::string bytes = text.toStdString();
    // Surrounding spaces are trimmed before parsing; the error message keeps the untrimmed text.
    if (std::optional<double> value = ReadNumber(TrimField(bytes), format))
        return *value;
    throw EConvertError("'" + bytes + "' is not a valid floating point value");
}

TParameterControls::TParameterControls(const QWidget& form)
{
    for (const TParamField field : kAllParamFields) {
        const QString name = QString::fromStdString(TextsOf(field).Widget);
        QWidget* control = form.findChild<QWidget*>(name);
        if (!control)
            throw std::logic_error("the form has no control " + name.toStdString());
        // Read indexes FControls by the field's numeric value, which matches only if
        // kAllParamFields lists the fields in that order.
        FControls.push_back(control);
    }
}

namespace {

// An editable list whose one item leaves the value to the data (NaN); anything else typed is
// a number within the field's range.
double ReadAutoNumber(TParamField field, const QComboBox& combo)
{
    const QString text = combo.currentText().trimmed();
    // The first caption is the automatic item, and it must match exactly after trimming.
    if (text == QString::fromStdString(TextsOf(field).Captions.front()))
        return std::numeric_limits<double>::quiet_NaN();
    const double value = ReadWaveletNumber(text, RegionalFormatFromLocale(QLocale::system()));
    // A number outside the field's allowed values is refused with the field's rule text.
    if (!FieldValueAllowed(field, value))
        throw EGeneric(FieldRuleText(field, "«Фон AR(1), альфа»"));
    return value;
}

} // namespace

double TParameterControls::Read(TParamField field)
{
    // at() throws std::out_of_range for a field beyond the list.
    QWidget* control = FControls.at(static_cast<std::size_t>(field));
    const auto* combo = qobject_cast<const QComboBox*>(control);
    // Tested before the plain combo case below, which would otherwise return the item index.
    if (combo && FieldRange(field).Type == TFieldType::AutoNumber)
        return ReadAutoNumber(field, *combo);
    if (const auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    // Gives 1.0 when checked and 0.0 when not.
    if (const auto* check = qobject_cast<const QCheckBox*>(control))
        return check->isChecked();
    if (combo)
        return combo->currentIndex();
    if (const auto* group = qobject_cast<const TRadioGroup*>(control))
        return group->ItemIndex();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return ReadWaveletNumber(edit->text(), RegionalFormatFromLocale(QLocale::system()));
    throw std::logic_error("no reading for control " + control->objectName().toStdString());
}
