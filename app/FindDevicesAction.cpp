// SPDX-License-Identifier: GPL-3.0-or-later
// The connection page's "Find…": opens "Find devices" with the machine's own
// networks as the range and the page's port and device number, and puts the
// device the user picks into the page.

#include "app/ConnectPage.h"
#include "app/ConnectPagePorts.h"
#include "app/LinkDeviceSearch.h"
#include "dialogs/FindDevices.h"
#include "dialogs/FindDevicesRange.h"
#include "ui_ConnectPage.h"

using namespace dialogs;

namespace app
{

namespace
{

template <typename Number> Number pageNumber(const QString& text, Number fallback, unsigned low)
{
    bool ok = false;
    const unsigned value = text.trimmed().toUInt(&ok);
    return ok && value >= low && value <= 65535 ? Number(value) : fallback;
}

} // namespace

void ConnectPage::FindDevicesClick()
{
    SearchRequest initial;
    initial.range = defaultSearchRanges(platform::ownIpv4Networks()).join(QLatin1Char(' '));
    initial.port = pageNumber<std::uint16_t>(ui->EDTPort->text(), 4370, 1);
    initial.deviceNumber = pageNumber<std::uint16_t>(ui->EDTDeviceID->text(), 1, 0);
    bool baudOk = false;
    const int baud = ui->EDTBaudRate->text().trimmed().toInt(&baudOk);
    initial.baud = baudOk && baud > 0 ? baud : 57600;

    auto* search = new LinkDeviceSearch;
    auto* dialog = new FindDevices(*search, initial, window());
    search->setParent(dialog); // ends after the dialog, its probes waited for
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &FindDevices::deviceChosen, this,
            [this](const SearchHit& hit) { useFoundDevice(hit); });
    dialog->open();
}

void ConnectPage::useFoundDevice(const SearchHit& hit)
{
    ui->EDTDeviceID->setText(QString::number(hit.deviceNumber));
    if (hit.serial) {
        ui->RadioButton2->setChecked(true);
        serialPorts_->setChoice(hit.address);
        ui->EDTBaudRate->setText(QString::number(hit.baud));
        return;
    }
    ui->RadioButton1->setChecked(true);
    ui->EDTIP->setText(hit.address);
    ui->EDTPort->setText(QString::number(hit.port));
}

} // namespace app
