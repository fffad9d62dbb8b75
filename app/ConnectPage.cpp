// SPDX-License-Identifier: GPL-3.0-or-later
// The connection page: its start-up restore, and the link kind that decides
// which link fields are usable.

#include "app/ConnectPagePorts.h"
#include "app/KeyInput.h"
#include "app/LinksetMain.h"
#include "app/RestoreHelpers.h"
#include "ui_LinksetMain.h"

// Keeps the connection page's fields in step with the chosen link. Saved settings fill the fields
// and check a radio button; the button handlers then pass the choice to one routine, which enables
// one link's fields and disables the other's. Wiring has to come first, since restoring and
// enabling both use the port picker made here.
void TLinkset::wireConnectPage()
{
    connectHandler(ui->RadioButton1, &QRadioButton::toggled, &TLinkset::RadioButton1Click);
    connectHandler(ui->RadioButton2, &QRadioButton::toggled, &TLinkset::RadioButton2Click);
    connectHandler(ui->FindDevicesButton, &QPushButton::clicked, &TLinkset::FindDevicesClick);
    for (QWidget* field : {ui->EDTPort, ui->EDTDeviceID, ui->EDTCOMNum, ui->EDTBaudRate})
        installKeyFilter(field, &TLinkset::EDTPortKeyPress);
    serialPorts_ = new SerialPortPicker(ui->SerialPortCombo, ui->SerialPortStatus, ui->EDTCOMNum,
                                        ui->TabSheet3);
}

void TLinkset::prepareConnectPage()
{
    if (ui->RadioButton1->isChecked())
        enableLinkFields(true);
}

void TLinkset::restoreConnectFields()
{
    ui->EDTIP->setText(
        orDefault(ReadSetting(QStringLiteral("locatIP")), QStringLiteral("192.168.1.201")));
    ui->EDTPort->setText(orDefault(ReadSetting(QStringLiteral("Port")), QStringLiteral("4370")));
    ui->EDTDeviceID->setText(
        orDefault(ReadSetting(QStringLiteral("DeviceID")), QStringLiteral("1")));
    ui->EDTCOMNum->setText(orDefault(ReadSetting(QStringLiteral("COMPort")), QStringLiteral("1")));
    ui->EDTBaudRate->setText(
        orDefault(ReadSetting(QStringLiteral("BaudRate")), QStringLiteral("57600")));
    serialPorts_->setChoice(ReadSetting(QStringLiteral("COMDevice")));
}

// A value other than "1" or "2" leaves both buttons as they were.
void TLinkset::restoreLinkKind()
{
    const QString linkKind = ReadSetting(QStringLiteral("RadioButtonconnectconfig"));
    if (linkKind == QLatin1String("1"))
        ui->RadioButton1->setChecked(true);
    else if (linkKind == QLatin1String("2"))
        ui->RadioButton2->setChecked(true);
}

// A button already in its restored state emits no toggled signal, so both handlers are run
// directly; only the checked one acts.
void TLinkset::settleConnectPage()
{
    RadioButton1Click();
    RadioButton2Click();
}

void TLinkset::RadioButton1Click()
{
    // toggled also fires when the button is switched off, so the state is checked first.
    if (ui->RadioButton1->isChecked())
        enableLinkFields(true);
}

void TLinkset::RadioButton2Click()
{
    if (ui->RadioButton2->isChecked())
        enableLinkFields(false);
}

// The chosen link's fields are usable, the other link's not.
void TLinkset::enableLinkFields(bool network)
{
    ui->EDTIP->setEnabled(network);
    ui->EDTPort->setEnabled(network);
    ui->Edit1->setEnabled(!network);
    ui->EDTCOMNum->setEnabled(!network);
    ui->EDTBaudRate->setEnabled(!network);
    // The picker enables its list only if its listing is choosable too.
    serialPorts_->setSerialLinkChosen(!network);
}

// Replaces a refused key with a null character: '7' stays, 'a' becomes null.
void TLinkset::EDTPortKeyPress(QChar& key)
{
    if (key != Backspace && key != u'.' && !isAsciiDigit(key))
        key = QChar();
}
