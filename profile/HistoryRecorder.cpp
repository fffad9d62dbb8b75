// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/HistoryRecorder.h"

#include "platform/Secrets.h"
#include "profile/SecretKeys.h"

#include <QUuid>
#include <exception>

HistoryRecorder::HistoryRecorder(HistorySettings settings, const QString& device)
    : settings_(std::move(settings))
{
    entry_.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry_.when = QDateTime::currentDateTimeUtc();
    entry_.device = device;
    entry_.user = currentUserName();
    entry_.program = settings_.program;
}

void HistoryRecorder::noteBefore(const QString& key, BeforeState state, const QByteArray& before,
                                 const QByteArray& sent)
{
    if (entry_.value(key))
        return;
    HistoryValue value;
    value.key = key;
    value.beforeState = state;
    value.secret = isSecretOptionKey(key);
    value.changed = state != BeforeState::Value || before != sent;
    const QString clearBefore = QString::fromUtf8(before);
    const QString clearSent = QString::fromUtf8(sent);
    if (!value.secret) {
        value.before = clearBefore;
        value.sent = clearSent;
    } else {
        try {
            const platform::SecretStore secrets(settings_.keyFile);
            value.before = clearBefore.isEmpty() ? QString() : secrets.protect(clearBefore);
            value.sent = clearSent.isEmpty() ? QString() : secrets.protect(clearSent);
        } catch (const std::exception& error) {
            // Never in clear: without a key the secret is not kept at all.
            value.before.clear();
            value.sent.clear();
            if (value.beforeState == BeforeState::Value)
                value.beforeState = BeforeState::Unread;
            warnings_ << QStringLiteral("history: %1 not kept: %2")
                             .arg(key, QString::fromUtf8(error.what()));
        }
    }
    entry_.values << value;
}

void HistoryRecorder::saveBeforeWrite()
{
    // The first save and the last wait for the disk; the ones between, one
    // per value a batch noted, are atomic but not synced, which keeps a
    // window's batch from waiting on the disk before every write.
    if (hasValues() && entry_.values.size() != savedValues_)
        save(savedValues_ < 0);
}

void HistoryRecorder::finish(HistoryResult result, const QStringList& failedKeys)
{
    entry_.result = result;
    entry_.failedKeys = failedKeys;
    if (hasValues())
        save(true);
}

void HistoryRecorder::save(bool durable)
{
    if (!settings_.enabled())
        return;
    savedValues_ = static_cast<int>(entry_.values.size());
    QString warning;
    const QString error =
        HistoryStore(settings_.directory, settings_.keep).save(entry_, &warning, durable);
    // A file that cannot be written fails the same way on every save: said once.
    for (const QString& text :
         {warning, error.isEmpty() ? error : QStringLiteral("history not kept: ") + error})
        if (!text.isEmpty() && !warnings_.contains(text))
            warnings_ << text;
}
