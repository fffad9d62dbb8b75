// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the device link: the steps before an open (agent
// kill, ARP flush), the apply actions' start, the batch with its progress
// display, and the one-action-at-a-time rule for the action buttons. The
// connection page's own link steps live here too, beside the steps they take.

#include "app/PageActions.h"

#include "app/AccessibleNames.h"
#include "app/BatchProgress.h"
#include "app/BatchShortfall.h"
#include "app/ConnectPage.h"
#include "app/ConnectPagePorts.h"
#include "app/WindowHistory.h"
#include "history/HistoryEntry.h"
#include "ui_ConnectPage.h"

#include "link/LinkAddress.h"
#include "link/LinkCallRunner.h"
#include "link/LinkOpenFailure.h"
#include "link/OptionExchange.h"
#include "link/PunParam.h"
#include "platform/ErrorReport.h"
#include "platform/IntConversion.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemActions.h"
#include "serial/SerialPortMapping.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

using namespace profile;
using namespace quillon::link;

namespace app
{

void ConnectPage::OpenDeviceLink(LinkKind kind)
{
    if (kind == LinkKind::Com) {
        PageActions::KillProcessByName(QStringLiteral("rscagent.dll"));
        SerialLinkAddress serial;
        serial.baudRate = platform::toInt(ui->EDTBaudRate->text());
        serial.deviceNumber = platform::toUInt16(ui->EDTDeviceID->text());
        serial.portName =
            serialPorts_->portForOpen(devicePathName(ui->Edit1->text() + ui->EDTCOMNum->text()));
        DeviceHandle = OpenLink(serial);
        serialPorts_->noteOpen(DeviceHandle != 0, lastSerialOpenError());
    } else {
        PageActions::FlushArpCache(window());
        TcpLinkAddress tcp;
        tcp.port = platform::toUInt16(ui->EDTPort->text());
        tcp.host = ui->EDTIP->text();
        DeviceHandle = OpenLink(tcp);
    }
}

SettingValues ConnectPage::ConnectPageLinkSettings() const
{
    return AppSettings::NetLinkSettings(ui->EDTIP->text(), ui->EDTPort->text()) +
           AppSettings::ComLinkSettings(ui->EDTDeviceID->text(), ui->EDTCOMNum->text(),
                                        ui->EDTBaudRate->text()) +
           settings_.SerialPortChoiceSetting(serialPorts_->choice());
}

bool PageActions::KillProcessByName(const QString& name)
{
    return platform::systemActions().killProcessesByName(name);
}

// The owner window mattered only to the platform's shell; the flush runs
// detached either way.
bool PageActions::FlushArpCache(QWidget* /*window*/)
{
    platform::systemActions().flushArpCache();
    return true;
}

QString PageActions::ReadOption(const QString& key)
{
    return ::ReadOption(key);
}

int PageActions::ApplyOptionList(const QStringList& list, WindowHistory* history)
{
    return countOnDevice(applyOptionBatch(list, history));
}

QList<EntryOutcome> PageActions::applyOptionBatch(const QStringList& list, WindowHistory* history)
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
    const QList<EntryOutcome> outcomes =
        runLinkCall([&] { return writeOptionBatchOutcomes(DeviceHandle, list, pacing); });
    lookAtProgress.stop();
    if (batchProgress_->stopRequested())
        if (const std::optional<int> handled = entriesBeforeStop(outcomes))
            batchProgress_->showStopped(*handled, int(list.size()));
    return outcomes;
}

QString ConnectPage::connectPageHistoryDevice() const
{
    if (ui->RadioButton2->isChecked())
        return historySerialDeviceId(devicePathName(ui->Edit1->text() + ui->EDTCOMNum->text()),
                                     ui->EDTDeviceID->text().toInt());
    return historyDeviceId(ui->EDTIP->text(), ui->EDTPort->text().toInt());
}

std::unique_ptr<LinkSession> PageActions::disableDeviceForBatch()
{
    if (DeviceHandle == 0) {
        showOutcome(openFailureLine());
        platform::showInformation(
            QCoreApplication::translate("Messages", "can not connect with device"));
        return nullptr;
    }
    auto link = std::make_unique<LinkSession>();
    link->disableDevice();
    return link;
}

void PageActions::connectDeviceAction(QAbstractButton* button, std::function<void()> handler)
{
    actionButtons_ << button;
    connect(button, &QAbstractButton::clicked, this, [this, handler] {
        // A click that arrives while another action's batch lets the window
        // handle events starts nothing: the actions share one DeviceHandle.
        const auto ticket = gate_.tryEnter();
        if (!ticket)
            return;
        // The action's library calls wait on the worker while this window
        // keeps handling events; the gate above keeps other actions out.
        const ScopedLinkCallRunner offThisThread(linkCalls_);
        platform::reportErrors(handler);
    });
}

QString openFailureLine()
{
    const QString sentence = lastLinkOpenFailure().translatedSentence();
    if (sentence.isEmpty())
        return sentence;
    return sentence.left(1).toUpper() + sentence.mid(1) + QLatin1Char('.');
}

void PageActions::showOutcome(const QString& text)
{
    if (!outcomeLine_)
        return;
    outcomeLine_->setText(text);
    outcomeLine_->setVisible(!text.isEmpty());
    announceText(outcomeLine_, text);
}

void PageActions::noteHistoryNotKept(const QStringList& warnings)
{
    if (warnings.isEmpty())
        return;
    //: %1 is why the history of this change could not be saved
    const QString note = QCoreApplication::translate("PageActions", "History not kept: %1")
                             .arg(warnings.join(QStringLiteral("; ")));
    const QString shown = outcomeText();
    showOutcome(shown.isEmpty() ? note : shown + QLatin1Char('\n') + note);
}

QString PageActions::outcomeText() const
{
    return outcomeLine_ ? outcomeLine_->text() : QString();
}

void PageActions::setDeviceActionRunning(bool running)
{
    // The line speaks of the last action; a new one starts without it.
    if (running)
        showOutcome(QString());
    for (QWidget* button : std::as_const(actionButtons_))
        if (button)
            button->setEnabled(!running);
    if (!running)
        endBatchProgress();
}

void PageActions::showBatchProgress(int position, int total, const QString& key)
{
    batchProgress_->showEntry(position, total, key);
}

void PageActions::endBatchProgress()
{
    batchProgress_->finish();
}

} // namespace app
