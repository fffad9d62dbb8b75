// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRecorder.h"

#include "platform/Secrets.h"
#include "platform/Utf8Text.h"
#include "profile/SecretKeys.h"

#include <QThreadPool>
#include <QUuid>
#include <QtDebug>
#include <exception>
#include <mutex>

namespace profile
{

namespace
{

// What a save's trouble reads as: a damaged file's notice, and the error that
// kept the entry from being saved.
QStringList warningTexts(const QString& warning, const QString& error)
{
    QStringList texts;
    if (!warning.isEmpty())
        texts << warning;
    if (!error.isEmpty())
        texts << QStringLiteral("history not kept: ") + error;
    return texts;
}

// The completed entry into the device's history file, its journal removed
// once it is there; the trouble met, as warning texts.
QStringList foldIntoHistory(const HistorySettings& settings, const HistoryEntry& entry,
                            HistoryJournal& journal)
{
    QString warning;
    const QString error = HistoryStore(settings.directory, settings.keep, settings.trustedFrom)
                              .save(entry, &warning, true);
    if (error.isEmpty())
        journal.removeFile();
    return warningTexts(warning, error);
}

QThreadPool& foldPool()
{
    // Destroyed on the way out of the program, which waits for its folds.
    static QThreadPool pool;
    static std::once_flag once;
    std::call_once(once, [] { pool.setMaxThreadCount(1); });
    return pool;
}

} // namespace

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
    const QString clearBefore = platform::textFromUtf8(before);
    const QString clearSent = platform::textFromUtf8(sent);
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

HistoryRecorder::~HistoryRecorder()
{
    awaitFirstSave();
}

QString HistoryRecorder::saveBeforeWrite(FirstSave firstSave)
{
    // The first save's trouble is told by the save after it, which goes on.
    const QString earlier = awaitFirstSave();
    const auto told = [&earlier](const QString& error) {
        return earlier.isEmpty() ? error : earlier;
    };
    if (!settings_.enabled() || !hasValues() || entry_.values.size() == savedValues_)
        return earlier;
    savedValues_ = static_cast<int>(entry_.values.size());
    if (journal_->isOpen()) {
        const QString error = journal_->record(entry_, false);
        note(QString(), error);
        return told(error);
    }
    const bool syncNow = firstSave == FirstSave::OnDisk;
    const QString error = HistoryStore(settings_.directory, settings_.keep, settings_.trustedFrom)
                              .startJournal(*journal_, entry_, syncNow);
    if (!error.isEmpty() || syncNow) {
        note(QString(), error);
        return told(error);
    }
    firstSave_ =
        std::async(std::launch::async, [journal = journal_.get()] { return journal->sync(); });
    return earlier;
}

QString HistoryRecorder::awaitFirstSave()
{
    if (!firstSave_.valid())
        return QString();
    const QString error = firstSave_.get();
    note(QString(), error);
    return error;
}

void HistoryRecorder::complete(HistoryResult result, const QStringList& failedKeys)
{
    awaitFirstSave();
    entry_.result = result;
    entry_.failedKeys = failedKeys;
    // Whatever becomes of the fold, the journal holds the whole entry.
    if (journal_->isOpen())
        note(QString(), journal_->record(entry_, false));
}

void HistoryRecorder::finish(HistoryResult result, const QStringList& failedKeys)
{
    complete(result, failedKeys);
    if (!settings_.enabled() || !hasValues())
        return;
    keepWarnings(foldIntoHistory(settings_, entry_, *journal_));
}

void HistoryRecorder::finishInBackground(HistoryResult result, const QStringList& failedKeys)
{
    complete(result, failedKeys);
    if (!settings_.enabled() || !hasValues())
        return;
    std::shared_ptr<HistoryJournal> journal = std::move(journal_);
    journal_ = std::make_unique<HistoryJournal>();
    foldPool().start([settings = settings_, entry = entry_, journal] {
        for (const QString& text : foldIntoHistory(settings, entry, *journal))
            qWarning().noquote() << text;
    });
}

void HistoryRecorder::note(const QString& warning, const QString& error)
{
    keepWarnings(warningTexts(warning, error));
}

void HistoryRecorder::keepWarnings(const QStringList& texts)
{
    // A file that cannot be written fails the same way on every save: said once.
    for (const QString& text : texts)
        if (!warnings_.contains(text))
            warnings_ << text;
}

bool waitForHistoryFolds(int milliseconds)
{
    return foldPool().waitForDone(milliseconds);
}

} // namespace profile
