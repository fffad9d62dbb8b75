// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowHistory.h"

#include "app/Settings.h"
#include "link/OptionExchange.h"
#include "platform/MessageBoxes.h"
#include "profile/DeviceValue.h"

#include <QCoreApplication>
#include <QtDebug>

using namespace profile;
using namespace quillon::link;

namespace app
{

// Keeps a record of what an option batch replaces on the device. The constructor splits the
// outgoing options into keys and the bytes to be sent; watch hooks the batch so that the old value
// is noted before a send and the outcome after it; finish sets the outcomes against the keys and
// closes the entry as changed or failed. The hooks capture this object, so it must stay alive and
// in place until the batch is over.
int historyKeepFrom(const QString& settingText)
{
    bool ok = false;
    const int keep = settingText.trimmed().toInt(&ok);
    return ok && keep >= 1 ? keep : DefaultHistoryKeep;
}

QString windowHistoryProblem(const AppSettingsPaths& paths, const QString& device)
{
    if (paths.historyDirectory.isEmpty())
        return QString();
    return HistoryStore(paths.historyDirectory, DefaultHistoryKeep, paths.historyTrustedFrom)
        .prepare(device);
}

bool refusedForHistory(const AppSettingsPaths& paths, const QString& device)
{
    const QString problem = windowHistoryProblem(paths, device);
    if (problem.isEmpty())
        return false;
    platform::showWarning(
        QCoreApplication::translate("ModemPage", "Notice"),
        //: %1 is why the history folder cannot be used
        QCoreApplication::translate("ModemPage", "%1; nothing was sent to the device")
            .arg(problem));
    return true;
}

WindowHistory::WindowHistory(const AppSettingsPaths& paths, int keep, const QString& device,
                             const QStringList& options)
{
    if (paths.historyDirectory.isEmpty())
        return;
    recorder_ = std::make_unique<HistoryRecorder>(
        HistorySettings{paths.historyDirectory, keep, paths.keyFile, QStringLiteral("quillon"),
                        paths.historyTrustedFrom},
        device);
    for (const QString& option : options) {
        const QByteArray bytes = option.toUtf8();
        const qsizetype equals = bytes.indexOf('=');
        const QString key = QString::fromUtf8(bytes.left(equals));
        keys_ << key;
        sent_.insert(key, bytes.mid(equals + 1));
    }
}

void WindowHistory::watch(BatchPacing& pacing)
{
    if (!recorder_)
        return;
    pacing.beforeSend = [this](const QString& key, const std::optional<QByteArray>& current,
                               std::uint16_t status) {
        const BeforeState state = current                              ? BeforeState::Value
                                  : status == DeviceStatusNoSuchOption ? BeforeState::Missing
                                                                       : BeforeState::Unread;
        recorder_->noteBefore(key, state, current.value_or(QByteArray()), sent_.value(key));
        // The batch pauses after every write: the first save's way to the
        // disk runs beside the first write and is done before the second.
        recorder_->saveBeforeWrite(HistoryRecorder::FirstSave::OnDiskBeforeTheNext);
    };
    pacing.entryDone = [this](const QString& key, bool onDevice) {
        onDevice_.insert(key, onDevice);
    };
}

void WindowHistory::finish()
{
    if (!recorder_ || !recorder_->hasValues())
        return;
    QStringList failed;
    for (const QString& key : keys_)
        if (!onDevice_.value(key, false))
            failed << key;
    // The fold into the history file waits for the disk; the window does not
    // wait for it (the entry is complete in its journal already).
    recorder_->finishInBackground(failed.isEmpty() ? HistoryResult::Changed : HistoryResult::Failed,
                                  failed);
    // The Part's boxes stay as they are; a history that could not be kept
    // is told where the program's other notes go.
    for (const QString& warning : recorder_->warnings())
        qWarning().noquote() << warning;
}

QStringList WindowHistory::warnings() const
{
    return recorder_ ? recorder_->warnings() : QStringList();
}

} // namespace app
