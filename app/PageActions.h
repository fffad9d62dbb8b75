/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The pages' side of the device link: the steps before an open (agent kill,
// ARP flush), the apply actions' start, the batch with its progress display,
// and the one-action-at-a-time rule for the action buttons. The window owns
// the gate and the progress strip; the pages reach both only through here.

#include "app/DeviceAction.h"
#include "link/LinkSession.h"
#include "link/WorkerLinkCallRunner.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace app
{

class BatchProgressStrip;
class WindowHistory;

class PageActions : public QObject
{
  public:
    explicit PageActions(DeviceActionGate& gate, QObject* parent = nullptr)
        : QObject(parent), gate_(gate)
    {
    }

    // Where the batches show how far they came; set once by the window.
    void showProgressIn(BatchProgressStrip* strip) { batchProgress_ = strip; }
    BatchProgressStrip& batchProgress() const { return *batchProgress_; }
    // Where an action says why it failed; the line stays until the next
    // device action starts. Set once by the window.
    void showOutcomesIn(QLabel* line) { outcomeLine_ = line; }
    // Says `text` in that line (beside the action's own box, which keeps its text).
    void showOutcome(const QString& text);
    QString outcomeText() const;
    // A history that could not be kept, said on the same line after what the
    // page said of its action (nothing when every save went well).
    void noteHistoryNotKept(const QStringList& warnings);

    // True while a device action (connection test, modem or wireless apply)
    // runs; its buttons are unavailable meanwhile.
    bool deviceActionRunning() const { return gate_.running(); }

    // For the buttons of device actions: a click while another device action
    // runs starts nothing, and the button is unavailable while one runs.
    void connectDeviceAction(QAbstractButton* button, std::function<void()> handler);
    // A button that is no device action but waits for one all the same.
    void unavailableWhileActionRuns(QWidget* button) { actionButtons_ << button; }
    // Told by the gate when the first action starts and the last one ends.
    void setDeviceActionRunning(bool running);

    static bool KillProcessByName(const QString& name);
    static bool FlushArpCache(QWidget* window);
    static QString ReadOption(const QString& key);
    // `history`, when given, keeps each value the batch replaces before it
    // is written.
    int ApplyOptionList(const QStringList& list, WindowHistory* history = nullptr);
    // The same batch, telling what became of each entry. A stopped batch
    // leaves its progress line saying where it stopped.
    QList<quillon::link::EntryOutcome> applyOptionBatch(const QStringList& list,
                                                        WindowHistory* history = nullptr);

    // The apply actions' start once they asked for a link: without one the
    // user is told (the box, and the cause and address in the outcome line)
    // and nothing is returned; with one the device is disabled
    // for the batch, and the session enables it again when it ends.
    std::unique_ptr<quillon::link::LinkSession> disableDeviceForBatch();

    // Which entry of a batch is being written; cleared when the action ends.
    void showBatchProgress(int position, int total, const QString& key);
    void endBatchProgress();

  private:
    DeviceActionGate& gate_;
    // Where the device actions' library calls wait; one worker for the
    // window's life, so calls of one action never overlap.
    quillon::link::WorkerLinkCallRunner linkCalls_;
    BatchProgressStrip* batchProgress_ = nullptr; // owned by the window
    QPointer<QLabel> outcomeLine_;                // owned by the window
    QList<QPointer<QWidget>> actionButtons_;
};

// The outcome line's text for a link that did not open: its address and cause.
QString openFailureLine();

} // namespace app
