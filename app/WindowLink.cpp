// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the device link: the steps before an open (agent
// kill, ARP flush), the apply actions' start, the batch with its progress
// display, and the one-action-at-a-time rule for the action buttons.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"
#include "ui_WirelessPage.h"

#include "app/BatchProgress.h"
#include "app/ConnectPagePorts.h"
#include "app/WindowHistory.h"
#include "profile/HistoryEntry.h"

#include "link/LinkAddress.h"
#include "link/LinkCallRunner.h"
#include "link/OptionExchange.h"
#include "link/PunParam.h"
#include "link/SerialPortMapping.h"
#include "platform/IntConversion.h"
#include "platform/Messages.h"
#include "platform/SystemActions.h"

#include <QTimer>

void TLinkset::OpenDeviceLink(LinkKind kind)
{
    if (kind == LinkKind::Com) {
        KillProcessByName(QStringLiteral("rscagent.dll"));
        SerialLinkAddress serial;
        serial.baudRate = platform::toInt(ui->EDTBaudRate->text());
        serial.deviceNumber = platform::toUInt16(ui->EDTDeviceID->text());
        serial.portName =
            serialPorts_->portForOpen(devicePathName(ui->Edit1->text() + ui->EDTCOMNum->text()));
        DeviceHandle = OpenLink(serial);
        serialPorts_->noteOpen(DeviceHandle != 0, lastSerialOpenError());
    } else {
        FlushArpCache(Linkset ? Linkset : this);
        TcpLinkAddress tcp;
        tcp.port = platform::toUInt16(ui->EDTPort->text());
        tcp.host = ui->EDTIP->text();
        DeviceHandle = OpenLink(tcp);
    }
}

SettingValues TLinkset::ConnectPageLinkSettings() const
{
    return NetLinkSettings(ui->EDTIP->text(), ui->EDTPort->text()) +
           ComLinkSettings(ui->EDTDeviceID->text(), ui->EDTCOMNum->text(),
                           ui->EDTBaudRate->text()) +
           SerialPortChoiceSetting();
}

bool TLinkset::KillProcessByName(const QString& name)
{
    return platform::systemActions().killProcessesByName(name);
}

// The owner window mattered only to the platform's shell; the flush runs
// detached either way.
bool TLinkset::FlushArpCache(QWidget* /*window*/)
{
    platform::systemActions().flushArpCache();
    return true;
}

QString TLinkset::ReadOption(const QString& key)
{
    return ::ReadOption(key);
}

int TLinkset::ApplyOptionList(const QStringList& list, WindowHistory* history)
{
    // The whole batch, its pauses included, waits where the action's library
    // calls wait (on the link worker while an action runs): one hand-over per
    // batch rather than two per entry, and pauses that end on time because
    // they handle no events. The window handles its events all the while and
    // looks at the batch's progress a few dozen times a second.
    constexpr int ProgressLookMs = 25;
    BatchProgressFeed feed;
    QTimer lookAtProgress;
    lookAtProgress.setInterval(ProgressLookMs);
    connect(&lookAtProgress, &QTimer::timeout, this, [this, &feed] {
        if (const auto entry = feed.takeNew())
            showBatchProgress(entry->position, entry->total, entry->key);
    });
    lookAtProgress.start();

    BatchPacing pacing;
    pacing.progress = [&feed](int position, int total, const QString& key) {
        feed.report(position, total, key);
    };
    pacing.stopRequested = [this] { return batchProgress_->stopRequested(); };
    if (history)
        history->watch(pacing);
    return runLinkCall([&] { return writeOptionBatch(DeviceHandle, list, pacing); });
}

QString TLinkset::connectPageHistoryDevice() const
{
    if (ui->RadioButton2->isChecked())
        return historySerialDeviceId(devicePathName(ui->Edit1->text() + ui->EDTCOMNum->text()),
                                     ui->EDTDeviceID->text().toInt());
    return historyDeviceId(ui->EDTIP->text(), ui->EDTPort->text().toInt());
}

std::unique_ptr<LinkSession> TLinkset::disableDeviceForBatch()
{
    if (DeviceHandle == 0) {
        platform::showInformation(QStringLiteral("can not connect with device"));
        return nullptr;
    }
    auto link = std::make_unique<LinkSession>();
    link->disableDevice();
    return link;
}

void TLinkset::connectDeviceAction(QAbstractButton* button, Handler handler)
{
    connect(button, &QAbstractButton::clicked, this, [this, handler] {
        // A click that arrives while another action's batch lets the window
        // handle events starts nothing: the actions share one DeviceHandle.
        const auto ticket = deviceActions_.tryEnter();
        if (!ticket)
            return;
        // The action's library calls wait on the worker while this window
        // keeps handling events; the gate above keeps other actions out.
        const ScopedLinkCallRunner offThisThread(linkCalls_);
        runHandler(handler);
    });
}

void TLinkset::setDeviceActionRunning(bool running)
{
    for (QWidget* button :
         {static_cast<QWidget*>(ui->BitBtn1), static_cast<QWidget*>(ui->BitBtn2),
          static_cast<QWidget*>(ui->BitBtn3), static_cast<QWidget*>(ui->CompareBitBtn),
          static_cast<QWidget*>(ui->HistoryBitBtn)})
        button->setEnabled(!running);
    if (wirelessUi_)
        wirelessUi_->SetBitB->setEnabled(!running);
    if (!running) {
        endBatchProgress();
        // A close asked for while the action ran happens now that the device
        // is enabled again and the link closed.
        if (closeWhenIdle_)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TLinkset::showBatchProgress(int position, int total, const QString& key)
{
    batchProgress_->showEntry(position, total, key);
}

void TLinkset::endBatchProgress()
{
    batchProgress_->finish();
}
