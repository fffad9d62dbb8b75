// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AccessPointFill.h"

#include "dialogs/PaletteColours.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

namespace dialogs
{

namespace
{

// Writes a carrier's values into line edits and tints each one it changes until the user types
// there. The state sits in dynamic properties on the edit itself, so no separate list of marked
// edits has to be kept in step with the widgets.
const char* const FilledProperty = "filledFromCarrierList";
const char* const OwnPaletteProperty = "paletteBeforeCarrierList";
const char* const UnmarkWiredProperty = "carrierListUnmarkWired";

void unmark(QLineEdit* edit)
{
    if (!isFilledFromCarrierList(edit))
        return;
    edit->setPalette(edit->property(OwnPaletteProperty).value<QPalette>());
    edit->setProperty(FilledProperty, false);
    edit->setAccessibleDescription(QString());
}

void mark(QLineEdit* edit)
{
    // A second fill must not save the palette again: it would store the tinted one as the edit's
    // own, and unmark() could then never remove the tint.
    if (!isFilledFromCarrierList(edit)) {
        edit->setProperty(OwnPaletteProperty, QVariant::fromValue(edit->palette()));
        QPalette filled = edit->palette();
        filled.setColor(QPalette::Base, filledTint(filled));
        edit->setPalette(filled);
        edit->setProperty(FilledProperty, true);
        edit->setAccessibleDescription(
            QCoreApplication::translate("ModemPage", "Filled from the carrier list"));
    }
    // Only the user's own edit clears the mark, not text set by code.
    if (!edit->property(UnmarkWiredProperty).toBool()) {
        // This flag outlives unmark(), so an edit filled and typed into many times still has one
        // connection.
        edit->setProperty(UnmarkWiredProperty, true);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { unmark(edit); });
    }
}

bool put(QLineEdit* edit, const QString& value, QList<QLineEdit*>& changed)
{
    // An edit that already holds the value is not reported as changed and keeps whatever mark it
    // had.
    if (!edit || edit->text() == value)
        return false;
    edit->setText(value);
    mark(edit);
    changed << edit;
    return true;
}

} // namespace

QList<QLineEdit*> fillModemFields(const ModemFieldEdits& edits, const profile::AccessPoint& entry)
{
    QList<QLineEdit*> changed;
    // Empty values are written as well, so a login left from another carrier does not stay behind.
    put(edits.apn, entry.apn, changed);
    put(edits.userName, entry.userName, changed);
    put(edits.password, entry.password, changed);
    // Blanks alone are no number (the apply refuses them as empty), so they
    // count as empty here too.
    if (edits.dialNumber && edits.dialNumber->text().trimmed().isEmpty())
        put(edits.dialNumber, QString::fromLatin1(PacketDataDialNumber), changed);
    return changed;
}

bool isFilledFromCarrierList(const QLineEdit* edit)
{
    return edit && edit->property(FilledProperty).toBool();
}

} // namespace dialogs
