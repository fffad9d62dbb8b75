// SPDX-License-Identifier: GPL-3.0-or-later
// "Co&mpare…" on the modem page: reads every option the modem apply can
// write, shows it beside what "&Set" would send, and lets the user take the
// device's values into the page or keep them as a profile. Nothing is written
// to the device and nothing is saved to options.ini.

#include "app/ModemPage.h"
#include "ui_ModemPage.h"

#include "app/BatchProgress.h"
#include "app/ConnectionLink.h"
#include "app/ModemPageFields.h"
#include "app/PageActions.h"
#include "dialogs/CompareWithDevice.h"
#include "link/OptionExchange.h"
#include "link/OptionReadBack.h"
#include "link/PunParam.h"
#include "platform/MessageBoxes.h"
#include "profile/DeviceProfileFile.h"
#include "profile/ModemKeys.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <algorithm>

using namespace dialogs;
using namespace profile;
using namespace quillon::link;

namespace app
{

namespace
{

DeviceValues deviceValuesOf(const OptionReadBack& readBack)
{
    DeviceValues values;
    for (const OptionReading& reading : readBack.readings)
        values << DeviceValue{reading.key, reading.status, reading.text()};
    return values;
}

bool anyRead(const DeviceValues& values)
{
    return std::any_of(values.begin(), values.end(),
                       [](const DeviceValue& value) { return value.read(); });
}

} // namespace

void ModemPage::wireModemCompare()
{
    link_.connectDeviceAction(ui->CompareBitBtn, [this] { CompareBitBtnClick(); });
}

void ModemPage::CompareBitBtnClick()
{
    // None of "&Set"'s checks: an empty page may still look at a device.
    connection_.OpenDeviceLink(connection_.serialLinkChosen() ? ConnectionLink::LinkKind::Com
                                                              : ConnectionLink::LinkKind::Net);
    if (DeviceHandle == 0) {
        link_.showOutcome(openFailureLine());
        platform::showInformation(
            QCoreApplication::translate("Messages", "can not connect with device"));
        return;
    }
    ReadBackPacing pacing;
    pacing.processEvents = BatchPacing::defaultProcessEvents;
    pacing.progress = [this](int position, int total, const QString& key) {
        link_.batchProgress().showReading(position, total, key);
    };
    const OptionReadBack readBack = readOptionsAndClose(modemOptionKeys(), pacing);
    link_.endBatchProgress();
    showComparison(deviceValuesOf(readBack), readBack);
}

void ModemPage::showComparison(const DeviceValues& device, const OptionReadBack& readBack)
{
    const ModemFields page = readModemFields(*ui, connection_.serialLinkChosen());
    CompareDialogContent content;
    content.rows = buildCompareRows(device, page);
    content.reads = static_cast<int>(readBack.readings.size());
    content.linkLost = readBack.linkLost;
    content.answered = readBack.answered;
    content.kept = modemFieldsFromValues(page, device).kept;
    content.anyValueRead = anyRead(device);
    content.statusText = linkStatusText;
    const QString address = connection_.deviceAddressText();
    content.suggestedFile =
        QDir::home().filePath(deviceProfileFileName(address, QDate::currentDate()));

    CompareWithDeviceDialog dialog(content, window());
    const QString keyFile = settings_.paths().keyFile;
    dialog.saveDeviceValues = [device, keyFile](const QString& path) {
        writeDeviceProfile(path, keyFile, deviceProfileEntries(device));
    };
    const int outcome = CompareWithDeviceDialog::run(dialog);
    if (!dialog.savedPath().isEmpty())
        link_.showOutcome(QCoreApplication::translate("ModemPage", "Device values saved to %1.")
                              .arg(QDir::toNativeSeparators(dialog.savedPath())));
    if (outcome == CompareWithDeviceDialog::UseDeviceValues)
        useDeviceValues(device);
}

void ModemPage::useDeviceValues(const DeviceValues& device)
{
    // Read afresh: the page is what it is now, after the dialog.
    const ModemFields before = readModemFields(*ui, connection_.serialLinkChosen());
    const FieldsFromDevice mapped = modemFieldsFromValues(before, device);
    showModemFields(*ui, before, mapped.fields);
    // The device's own password replaces a saved one that could not be read.
    if (mapped.passwordRead)
        passwordTyped();
    // The interplay the user's own picks would have run; the text and check
    // handlers already ran as the values went in.
    CMBModemChange();
    settleModemPage();
}

} // namespace app
