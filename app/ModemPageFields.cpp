// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModemPageFields.h"

#include "ui_ModemPage.h"

using namespace profile;

namespace app
{

namespace
{

// Moves the modem page's values between its controls and a ModemFields snapshot. readModemFields
// takes the snapshot; the caller alters a copy and hands both to showModemFields, which compares
// them field by field through showText and showPosition. The comparison is between the two
// snapshots, not with the controls, so text typed after the reading survives wherever the
// snapshots agree.
void showText(QLineEdit* edit, const QString& before, const QString& after)
{
    if (after != before)
        edit->setText(after);
}

// An `after` of -1, which currentIndex() gives for a list without a selection, clears the
// selection when it is written back.
void showPosition(QComboBox* list, int before, int after)
{
    if (after != before)
        list->setCurrentIndex(after);
}

} // namespace

ModemFields readModemFields(const Ui::ModemPage& ui, bool serialLink)
{
    ModemFields fields;
    fields.modemPosition = ui.CMBModem->currentIndex();
    fields.modemText = ui.CMBModem->currentText();
    fields.connectPosition = ui.CMBConnect->currentIndex();
    fields.apn = ui.APNEdit->text();
    fields.redialInterval = ui.EdtRedialTimeInterval->text();
    fields.redialCount = ui.EdtRedialCount->text();
    fields.userName = ui.EDTUserName->text();
    fields.password = ui.EDTpsw->text();
    fields.dialNumber = ui.EDTNum->text();
    fields.serialLink = serialLink;
    fields.addressType = ui.RadioButton3->isChecked();
    fields.dnsType = ui.RadioButton4->isChecked();

    fields.authServer = ui.CBAuthServer->isChecked();
    if (!fields.authServer)
        return fields;
    return readServerFields(ui, fields);
}

ModemFields readAllModemFields(const Ui::ModemPage& ui)
{
    // The link plays no part in what a restore puts into the fields.
    return readServerFields(ui, readModemFields(ui, false));
}

ModemFields readServerFields(const Ui::ModemPage& ui, ModemFields fields)
{
    fields.keepPosition = ui.CMBKeep->currentIndex();
    fields.autoUpLogTime = ui.EDTAutoUPT->text();
    fields.checkModePosition = ui.CMDChcekM->currentIndex();
    fields.requestInterval = ui.Edit2->text();
    fields.timeOut = ui.Edit3->text();
    fields.serverAddressTyped = ui.AuthServerIPEdt->text();
    fields.dnsAddressTyped = ui.DNSIPEdit->text();
    fields.url = ui.URLEdit->text();
    return fields;
}

void showModemFields(Ui::ModemPage& ui, const ModemFields& before, const ModemFields& after)
{
    showPosition(ui.CMBModem, before.modemPosition, after.modemPosition);
    showPosition(ui.CMBConnect, before.connectPosition, after.connectPosition);
    showText(ui.APNEdit, before.apn, after.apn);
    showText(ui.EdtRedialTimeInterval, before.redialInterval, after.redialInterval);
    showText(ui.EdtRedialCount, before.redialCount, after.redialCount);
    showText(ui.EDTUserName, before.userName, after.userName);
    showText(ui.EDTpsw, before.password, after.password);
    showText(ui.EDTNum, before.dialNumber, after.dialNumber);

    // The group's values first, so its check box and kind show them settled.
    showPosition(ui.CMBKeep, before.keepPosition, after.keepPosition);
    showText(ui.EDTAutoUPT, before.autoUpLogTime, after.autoUpLogTime);
    showPosition(ui.CMDChcekM, before.checkModePosition, after.checkModePosition);
    showText(ui.Edit2, before.requestInterval, after.requestInterval);
    showText(ui.Edit3, before.timeOut, after.timeOut);
    showText(ui.AuthServerIPEdt, before.serverAddressTyped, after.serverAddressTyped);
    showText(ui.DNSIPEdit, before.dnsAddressTyped, after.dnsAddressTyped);
    showText(ui.URLEdit, before.url, after.url);
    if (after.dnsType != before.dnsType || after.addressType != before.addressType)
        (after.dnsType ? ui.RadioButton4 : ui.RadioButton3)->setChecked(true);
    if (after.authServer != before.authServer)
        ui.CBAuthServer->setChecked(after.authServer);
}

} // namespace app
