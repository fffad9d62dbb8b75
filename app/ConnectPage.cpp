// The connection page: the link kind decides which link fields are usable.

#include "app/KeyInput.h"
#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

void TLinkset::wireConnectPage()
{
    connectHandler(ui->RadioButton1, &QRadioButton::toggled, &TLinkset::RadioButton1Click);
    connectHandler(ui->RadioButton2, &QRadioButton::toggled, &TLinkset::RadioButton2Click);
    for (QWidget* field : {ui->EDTPort, ui->EDTDeviceID, ui->EDTCOMNum, ui->EDTBaudRate})
        installKeyFilter(field, &TLinkset::EDTPortKeyPress);
}

void TLinkset::RadioButton1Click()
{
    if (!ui->RadioButton1->isChecked())
        return;
    ui->EDTIP->setEnabled(true);
    ui->EDTPort->setEnabled(true);
    ui->Edit1->setEnabled(false);
    ui->EDTCOMNum->setEnabled(false);
    ui->EDTBaudRate->setEnabled(false);
}

void TLinkset::RadioButton2Click()
{
    if (!ui->RadioButton2->isChecked())
        return;
    ui->EDTIP->setEnabled(false);
    ui->EDTPort->setEnabled(false);
    ui->Edit1->setEnabled(true);
    ui->EDTCOMNum->setEnabled(true);
    ui->EDTBaudRate->setEnabled(true);
}

void TLinkset::EDTPortKeyPress(QChar& key)
{
    if (key != Backspace && key != u'.' && !isAsciiDigit(key))
        key = QChar();
}
