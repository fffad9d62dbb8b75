// SPDX-License-Identifier: GPL-3.0-or-later
// "Set" on the wireless page: writes the wireless options over the page's
// own link, and "IPConfig", which opens the address dialog.

#include "app/BatchShortfall.h"
#include "app/HandlerWiring.h"
#include "app/PageActions.h"
#include "app/WindowHistory.h"
#include "app/WirelessForm.h"
#include "app/WirelessPage.h"
#include "history/HistoryEntry.h"
#include "ui_WirelessPage.h"

#include "dialogs/IPConfig.h"
#include "link/DeviceLink.h"
#include "link/LinkAddress.h"
#include "link/PunParam.h"
#include "platform/IntConversion.h"
#include "platform/MessageBoxes.h"
#include "profile/WirelessChecks.h"
#include "profile/WirelessOptions.h"

#include <QCoreApplication>
#include <QScopeGuard>

using namespace dialogs;
using namespace profile;
using namespace quillon::link;

namespace app
{

namespace
{

QString notice()
{
    return QCoreApplication::translate("WirelessPage", "notice");
}

// A refused page: a key problem first selects the format the key was judged
// by (no handler runs, so the typing limits stay); then the user is told why
// and taken to the field.
void presentFailure(const Ui::WirelessPage& ui, const WirelessCheckFailure& failure)
{
    if (failure.keyFormat)
        ui.PasswordModeCob->setCurrentIndex(*failure.keyFormat);
    platform::showMessage(failure.message);
    if (QWidget* field = wirelessFieldWidget(ui, failure.field))
        field->setFocus();
}

// Opens the link from this page's own fields (not the connection page's)
// into DeviceHandle. The numbers are converted only after the preparation,
// as for the connection page's link; the serial port goes by its bare name.
void openWirelessLink(QWidget* window, const Ui::WirelessPage& ui, bool network)
{
    if (network) {
        PageActions::FlushArpCache(window);
        TcpLinkAddress tcp;
        tcp.port = platform::toUInt16(ui.PortEdtWire->text());
        tcp.host = ui.AddressIPEdt->displayText();
        DeviceHandle = OpenLink(tcp);
    } else {
        PageActions::KillProcessByName(QStringLiteral("rscagent.dll"));
        SerialLinkAddress serial;
        serial.baudRate = platform::toInt(ui.BaudRateEdit->text());
        serial.deviceNumber = platform::toUInt16(ui.DeviceIdEdt->text());
        serial.portName = ui.Edit5->text() + ui.ComIDEdit->text();
        DeviceHandle = OpenLink(serial);
    }
}

// The fields' texts as they stand; they replace the connection page's. Read
// before the link is opened, so the texts saved are those the link used
// even when the user types while the action waits for the device.
SettingValues wirelessLinkSettings(const Ui::WirelessPage& ui, bool network)
{
    if (network)
        return AppSettings::NetLinkSettings(ui.AddressIPEdt->displayText(), ui.PortEdtWire->text());
    return AppSettings::ComLinkSettings(ui.DeviceIdEdt->text(), ui.ComIDEdit->text(),
                                        ui.BaudRateEdit->text());
}

// The device this page's own link reaches, as the history names it.
QString wirelessHistoryDevice(const Ui::WirelessPage& ui, bool network)
{
    if (network)
        return historyDeviceId(ui.AddressIPEdt->displayText(), ui.PortEdtWire->text().toInt());
    return historySerialDeviceId(devicePathName(ui.Edit5->text() + ui.ComIDEdit->text()),
                                 ui.DeviceIdEdt->text().toInt());
}

} // namespace

void WirelessPage::SetBitBClick()
{
    Ui::WirelessPage& page = *wirelessUi_;
    // No problem list outlives the action, whichever way it ends.
    const auto releaseProblems = qScopeGuard([this] { KeyProblems.clear(); });
    const bool network = page.TC_IPRadio->isChecked();

    if (page.ActiveRadio->isChecked() && network)
        CollectKeyProblems();
    WirelessFields fields = readWirelessFields(page, keyRecords_);
    fields.keyProblems = KeyProblems;
    if (const std::optional<WirelessCheckFailure> failure = checkWirelessFields(fields)) {
        presentFailure(page, *failure);
        return;
    }
    if (CheckWepKeyLengths())
        return;

    if (refusedForHistory(settings_.paths(), wirelessHistoryDevice(page, network)))
        return;

    const SettingValues linkSettings = wirelessLinkSettings(page, network);
    openWirelessLink(window(), page, network);
    const auto link = link_.disableDeviceForBatch();
    if (!link)
        return;

    LoadIpConfig(fields.ipAddress, fields.subMask, fields.gateway, fields.ipChoice);
    const QStringList options = buildWirelessOptionList(fields);

    // The link settings are saved before the writes, whatever their outcome.
    // A settings file that cannot be written ends the action before any
    // option goes out: the error leaves the handler, the session enables the
    // device again and closes the link on the way, and the error is shown
    // after that, so no box keeps the device disabled.
    settings_.WriteSettings(linkSettings);

    WindowHistory history(settings_.paths(),
                          historyKeepFrom(settings_.ReadSetting(QStringLiteral("HistoryKeep"))),
                          wirelessHistoryDevice(page, network), options);
    const QList<EntryOutcome> outcomes = link_.applyOptionBatch(options, &history);
    const bool complete = countOnDevice(outcomes) == options.size();
    history.finish();
    if (!complete)
        link_.showOutcome(batchShortfallText(options, outcomes));
    const QString outcome = complete
                                ? QCoreApplication::translate("WirelessPage", "Set successfully!")
                                : QCoreApplication::translate("WirelessPage", "Set fali!");
    if (network)
        platform::showInformation(outcome);
    else
        platform::showWarning(notice(), outcome);
    link_.noteHistoryNotKept(history.warnings());
    link->finish();
}

void WirelessPage::IPoptionsBitBClick()
{
    openIpConfigDialog();
}

} // namespace app
