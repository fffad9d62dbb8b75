// SPDX-License-Identifier: GPL-3.0-or-later
// The connection page: its start-up restore, and the link kind that decides
// which link fields are usable.

#include "app/ConnectPage.h"

#include "app/AccessibleNames.h"
#include "app/ButtonIcons.h"
#include "app/ConnectPagePorts.h"
#include "app/HandlerWiring.h"
#include "app/KeyInput.h"
#include "app/RestoreHelpers.h"
#include "ui_ConnectPage.h"

#include <QStyle>
#include <algorithm>

namespace app
{

ConnectPage::ConnectPage(const AppSettings& settings, PageActions& link, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConnectPage>()), settings_(settings), link_(link),
      wiring_(new HandlerWiring(this))
{
    ui->setupUi(this);
    nameFieldsAfterTheirLabels(this);
    nameGroupsAfterTheirTitles(this);
    applyButtonPictures();
    wireConnectPage();
    wireConnectTest();
}

ConnectPage::~ConnectPage() = default;

void ConnectPage::applyButtonPictures()
{
    ui->BitBtn3->setIcon(buttonIcon(style(), QStyle::SP_BrowserReload, QStringLiteral("refresh")));
    // The form's least width is for the English text; a longer one (with the
    // picture beside it) must not be squeezed below what it needs.
    ui->BitBtn3->setMinimumWidth(
        std::max(ui->BitBtn3->minimumWidth(), ui->BitBtn3->sizeHint().width()));
}

void ConnectPage::wireConnectPage()
{
    wiring_->connectHandler(ui->RadioButton1, &QRadioButton::toggled,
                            [this] { RadioButton1Click(); });
    wiring_->connectHandler(ui->RadioButton2, &QRadioButton::toggled,
                            [this] { RadioButton2Click(); });
    wiring_->connectHandler(ui->FindDevicesButton, &QPushButton::clicked,
                            [this] { FindDevicesClick(); });
    for (QWidget* field : {ui->EDTPort, ui->EDTDeviceID, ui->EDTCOMNum, ui->EDTBaudRate})
        wiring_->installKeyFilter(field, [this](QChar& key) { EDTPortKeyPress(key); });
    serialPorts_ =
        new SerialPortPicker(ui->SerialPortCombo, ui->SerialPortStatus, ui->EDTCOMNum, this);
}

bool ConnectPage::serialLinkChosen() const
{
    return ui->RadioButton2->isChecked();
}

QString ConnectPage::deviceAddressText() const
{
    return serialLinkChosen() ? ui->Edit1->text() + ui->EDTCOMNum->text() : ui->EDTIP->text();
}

void ConnectPage::prepareConnectPage()
{
    if (ui->RadioButton1->isChecked())
        enableLinkFields(true);
}

void ConnectPage::restoreConnectFields()
{
    ui->EDTIP->setText(orDefault(settings_.ReadSetting(QStringLiteral("locatIP")),
                                 QStringLiteral("192.168.1.201")));
    ui->EDTPort->setText(
        orDefault(settings_.ReadSetting(QStringLiteral("Port")), QStringLiteral("4370")));
    ui->EDTDeviceID->setText(
        orDefault(settings_.ReadSetting(QStringLiteral("DeviceID")), QStringLiteral("1")));
    ui->EDTCOMNum->setText(
        orDefault(settings_.ReadSetting(QStringLiteral("COMPort")), QStringLiteral("1")));
    ui->EDTBaudRate->setText(
        orDefault(settings_.ReadSetting(QStringLiteral("BaudRate")), QStringLiteral("57600")));
    serialPorts_->setChoice(settings_.ReadSetting(QStringLiteral("COMDevice")));
}

void ConnectPage::restoreLinkKind()
{
    const QString linkKind = settings_.ReadSetting(QStringLiteral("RadioButtonconnectconfig"));
    if (linkKind == QLatin1String("1"))
        ui->RadioButton1->setChecked(true);
    else if (linkKind == QLatin1String("2"))
        ui->RadioButton2->setChecked(true);
}

void ConnectPage::settleConnectPage()
{
    RadioButton1Click();
    RadioButton2Click();
}

void ConnectPage::RadioButton1Click()
{
    if (ui->RadioButton1->isChecked())
        enableLinkFields(true);
}

void ConnectPage::RadioButton2Click()
{
    if (ui->RadioButton2->isChecked())
        enableLinkFields(false);
}

// The chosen link's fields are usable, the other link's not.
void ConnectPage::enableLinkFields(bool network)
{
    ui->EDTIP->setEnabled(network);
    ui->EDTPort->setEnabled(network);
    ui->Edit1->setEnabled(!network);
    ui->EDTCOMNum->setEnabled(!network);
    ui->EDTBaudRate->setEnabled(!network);
    serialPorts_->setSerialLinkChosen(!network);
}

void ConnectPage::EDTPortKeyPress(QChar& key)
{
    if (key != Backspace && key != u'.' && !isAsciiDigit(key))
        key = QChar();
}

} // namespace app
