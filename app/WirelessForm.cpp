// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WirelessForm.h"

#include "app/WidgetFlags.h"
#include "ui_WirelessPage.h"

using namespace profile;

namespace app
{

namespace
{

// Connects the wireless page's controls with plain values, in both directions. Reading copies what
// the controls show, together with the type kept in each key's record, into one WirelessFields
// that checks can judge without touching a widget. When such a check fails, the field it names is
// turned back into the control that gets the focus. Nothing here changes a control or a record.
int checkedKeyRadio(const Ui::WirelessPage& ui)
{
    const std::array<QAbstractButton*, 4> radios = wepKeyRadios(ui);
    for (int key = 1; key <= 4; ++key)
        if (radios[key - 1]->isChecked())
            return key;
    // A normal result: clearFirstKeyRadio unchecks radio 1 when the page switches to WPA or to no
    // key.
    return 0;
}

} // namespace

std::array<QLineEdit*, 4> wepKeyEdits(const Ui::WirelessPage& ui)
{
    return {ui.WepPasswordEdt1, ui.WepPasswordEdt2, ui.WepPasswordEdt3, ui.WepPasswordEdt4};
}

std::array<QAbstractButton*, 4> wepKeyRadios(const Ui::WirelessPage& ui)
{
    return {ui.WepPasswordRadio1, ui.WepPasswordRadio2, ui.WepPasswordRadio3, ui.WepPasswordRadio4};
}

QWidget* wirelessFieldWidget(const Ui::WirelessPage& ui, WirelessField field)
{
    switch (field) {
    case WirelessField::None:
        return nullptr;
    case WirelessField::NetworkName:
        return ui.WirelessNetEdt;
    case WirelessField::Address:
        return ui.AddressIPEdt;
    case WirelessField::Port:
        return ui.PortEdtWire;
    case WirelessField::DeviceId:
        return ui.DeviceIdEdt;
    case WirelessField::ComPort:
        return ui.ComIDEdit;
    case WirelessField::BaudRate:
        return ui.BaudRateEdit;
    case WirelessField::Key1:
    case WirelessField::Key2:
    case WirelessField::Key3:
    case WirelessField::Key4:
        // Needs Key1 to Key4 to stay consecutive in the enum: Key3 lies 2 past Key1 and so picks
        // edits[2], WepPasswordEdt3.
        return wepKeyEdits(ui)[static_cast<int>(field) - static_cast<int>(WirelessField::Key1)];
    }
    return nullptr;
}

WirelessFields readWirelessFields(const Ui::WirelessPage& ui, const WepKeyRecords& records)
{
    WirelessFields fields;
    fields.active = ui.ActiveRadio->isChecked();
    fields.networkName = ui.WirelessNetEdt->text();
    fields.modelIndex = ui.WirelessModelCob->currentIndex();
    fields.authentication = ui.AuthenticationTypeCob->currentText();
    fields.encryption = ui.WepEncryptCob->currentText();
    fields.wepGroupEnabled = enabledByOwnFlag(ui.WEPGroup);
    fields.wpaGroupEnabled = enabledByOwnFlag(ui.WPAGroup);
    fields.passphrase = ui.WAPpasswordEdit->text();
    // Counts from 1, unlike the arrays below: default key 3 has its text in keyTexts[2].
    fields.defaultKey = checkedKeyRadio(ui);
    fields.keyFormat = ui.PasswordModeCob->currentIndex();
    const std::array<QLineEdit*, 4> edits = wepKeyEdits(ui);
    for (int key = 0; key < 4; ++key)
        fields.keyTexts[key] = edits[key]->text();
    // The type comes from the record, not from the format now picked: leaveKey updates it only
    // when the key was long enough on leaving its edit, so a short key keeps its earlier type.
    for (int key = 0; key < 4; ++key)
        fields.keyTypes[key] = records[key].type;
    fields.networkLink = ui.TC_IPRadio->isChecked();
    fields.linkAddress = ui.AddressIPEdt->displayText();
    fields.linkPort = ui.PortEdtWire->text();
    fields.linkDeviceId = ui.DeviceIdEdt->text();
    fields.linkComPort = ui.ComIDEdit->text();
    fields.linkBaudRate = ui.BaudRateEdit->text();
    return fields;
}

} // namespace app
