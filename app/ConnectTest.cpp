// SPDX-License-Identifier: GPL-3.0-or-later
// "connect test": opens a link with the connection page's settings, reports
// whether it could, saves the settings and closes the link again.

#include "app/ConnectPage.h"
#include "app/PageActions.h"
#include "ui_ConnectPage.h"

#include "common/PubFunction.h"
#include "link/PunParam.h"
#include "platform/MessageBoxes.h"
#include "platform/TextTrim.h"
#include <QCoreApplication>

using namespace common;
using namespace quillon::link;

namespace app
{

void ConnectPage::wireConnectTest()
{
    link_.connectDeviceAction(ui->BitBtn3, [this] { BitBtn3Click(); });
}

void ConnectPage::BitBtn3Click()
{
    using platform::showInformation;
    if (platform::isBlank(ui->EDTDeviceID->text())) {
        showInformation(QCoreApplication::translate(
            "ConnectPage", "DeviceID can not be null,you must input it,please!"));
        return;
    }
    if (ui->RadioButton1->isChecked()) {
        if (platform::isBlank(ui->EDTPort->text())) {
            showInformation(QCoreApplication::translate(
                "ConnectPage", "Port can not be null,you must input it,please!"));
            return;
        }
        if (!CheckIpEdit(ui->EDTIP)) {
            ui->EDTIP->setFocus();
            return;
        }
    }
    if (ui->RadioButton2->isChecked()) {
        if (platform::isBlank(ui->EDTCOMNum->text())) {
            showInformation(QCoreApplication::translate(
                "ConnectPage", "COMPort can not be null,you must input it,please!"));
            return;
        }
        if (platform::isBlank(ui->EDTBaudRate->text())) {
            showInformation(QCoreApplication::translate(
                "ConnectPage", "BaudRate can not be null,you must input it,please!"));
            return;
        }
    }

    const SettingValues linkSettings = ConnectPageLinkSettings();
    OpenDeviceLink(ui->RadioButton2->isChecked() ? LinkKind::Com : LinkKind::Net);
    if (DeviceHandle == 0) {
        link_.showOutcome(openFailureLine());
        showInformation(QCoreApplication::translate("ConnectPage", "connect fail,pls Reconfig"));
        return;
    }
    LinkSession link;
    showInformation(QCoreApplication::translate("ConnectPage", "connect successfully"));
    settings_.WriteSettings(linkSettings);
    link.finish();
}

} // namespace app
