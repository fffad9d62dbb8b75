// SPDX-License-Identifier: GPL-3.0-or-later
// "H&istory…" on the modem page: what each "&Set" to the device on the
// connection page replaced, from the history on disk. No link is opened.
// "Put these values back" fills the page; nothing goes to the device until
// the user presses "&Set".

#include "app/ModemPage.h"
#include "ui_ModemPage.h"

#include "app/ConnectionLink.h"
#include "app/ModemPageFields.h"
#include "app/PageActions.h"
#include "dialogs/PaletteColours.h"
#include "dialogs/SetHistory.h"
#include "history/HistoryStore.h"
#include "profile/ModemFieldsFromDevice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>

using namespace dialogs;
using namespace profile;

namespace app
{

namespace
{

const char* const OwnPaletteProperty = "paletteBeforeHistory";
const char* const MarkedProperty = "putBackFromHistory";

void unmark(QWidget* field)
{
    if (!field->property(MarkedProperty).toBool())
        return;
    field->setPalette(field->property(OwnPaletteProperty).value<QPalette>());
    field->setProperty(MarkedProperty, false);
    field->setAccessibleDescription(QString());
}

void mark(QWidget* field)
{
    if (field->property(MarkedProperty).toBool())
        return;
    field->setProperty(OwnPaletteProperty, QVariant::fromValue(field->palette()));
    // The carrier list's tint, so both "filled for you" marks look alike.
    QPalette tinted = field->palette();
    const QColor tint = filledTint(tinted);
    tinted.setColor(QPalette::Base, tint);
    tinted.setColor(QPalette::Button, tint);
    field->setPalette(tinted);
    field->setProperty(MarkedProperty, true);
    field->setAccessibleDescription(
        QCoreApplication::translate("ModemPage", "Put back from the history"));
    // Only the user's own edit clears the mark, not text set by code.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        QObject::connect(
            edit, &QLineEdit::textEdited, edit, [edit] { unmark(edit); }, Qt::SingleShotConnection);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        QObject::connect(
            combo, &QComboBox::activated, combo, [combo] { unmark(combo); },
            Qt::SingleShotConnection);
}

// What the page's fields show, to tell afterwards which of them changed.
QHash<QWidget*, QString> fieldTexts(QWidget* page)
{
    QHash<QWidget*, QString> texts;
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget()))
            texts.insert(edit, edit->text());
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        texts.insert(combo, combo->currentText());
    return texts;
}

QString textOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    return static_cast<QLineEdit*>(field)->text();
}

} // namespace

void ModemPage::wireModemHistory()
{
    link_.connectDeviceAction(ui->HistoryBitBtn, [this] { HistoryBitBtnClick(); });
}

void ModemPage::HistoryBitBtnClick()
{
    const QString device = connection_.connectPageHistoryDevice();
    QList<HistoryEntry> entries;
    QString notice;
    const AppSettingsPaths& paths = settings_.paths();
    if (paths.historyDirectory.isEmpty()) {
        notice =
            QCoreApplication::translate("ModemPage", "This copy of the program keeps no history.");
    } else {
        const HistoryLoad load =
            HistoryStore(paths.historyDirectory, DefaultHistoryKeep, paths.historyTrustedFrom)
                .load(device);
        entries = load.entries;
        std::reverse(entries.begin(), entries.end());
        notice = load.problem.isEmpty()
                     ? load.warning
                     //: %1 is why the history folder cannot be used
                     : QCoreApplication::translate("ModemPage", "%1; no history is read from it")
                           .arg(load.problem);
    }
    SetHistoryDialog dialog(device, entries, notice, window());
    if (SetHistoryDialog::run(dialog) != SetHistoryDialog::PutValuesBack)
        return;
    putHistoryValuesBack(historyBeforeValues(entries.at(dialog.chosenEntry()), paths.keyFile));
}

void ModemPage::putHistoryValuesBack(const DeviceValues& before)
{
    const QHash<QWidget*, QString> shown = fieldTexts(this);
    useDeviceValues(before);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (textOf(it.key()) != it.value())
            mark(it.key());
    // An option the device did not have cannot be taken away again (options
    // are written, never removed): the page says which it leaves as it is.
    QStringList absent;
    for (const DeviceValue& value : before)
        if (value.status == DeviceStatusNoSuchOption)
            absent << value.key;
    link_.showOutcome(absent.isEmpty()
                          ? QString()
                          //: %1 lists option keys, e.g. "AuthServerIP, ASTimeOut"
                          : QCoreApplication::translate(
                                "ModemPage", "Not put back, the device had no such option: %1")
                                .arg(absent.join(QStringLiteral(", "))));
}

} // namespace app
