// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BatchShortfall.h"

#include <QCoreApplication>

using quillon::link::EntryOutcome;

namespace app
{

namespace
{

QString keyOf(const QString& option)
{
    return option.section(QLatin1Char('='), 0, 0);
}

// A lost link leaves every later key unanswered; the line stays one line.
QString keyList(const QStringList& keys)
{
    constexpr int Shown = 3;
    const QString comma = QStringLiteral(", ");
    if (keys.size() <= Shown + 1)
        return keys.join(comma);
    //: A list of keys cut short: "APN, User, Password and 4 more"
    return QCoreApplication::translate("BatchShortfall", "%1 and %2 more")
        .arg(keys.mid(0, Shown).join(comma))
        .arg(keys.size() - Shown);
}

} // namespace

std::optional<int> entriesBeforeStop(const QList<EntryOutcome>& outcomes)
{
    const qsizetype first = outcomes.indexOf(EntryOutcome::NotSent);
    if (first < 0)
        return std::nullopt;
    return int(first);
}

QString stoppedAfterText(int handled, int total)
{
    //: Where a stopped batch ended: "Stopped after 2 of 17" (options)
    return QCoreApplication::translate("BatchShortfall", "Stopped after %1 of %2")
        .arg(handled)
        .arg(total);
}

QString batchShortfallText(const QStringList& options, const QList<EntryOutcome>& outcomes)
{
    QStringList refused;
    QStringList unanswered;
    for (qsizetype i = 0; i < outcomes.size() && i < options.size(); ++i) {
        if (outcomes[i] == EntryOutcome::Refused)
            refused << keyOf(options[i]);
        else if (outcomes[i] == EntryOutcome::NoAnswer)
            unanswered << keyOf(options[i]);
    }
    QStringList sentences;
    if (!refused.isEmpty())
        sentences << QCoreApplication::translate("BatchShortfall", "The device refused %1.")
                         .arg(keyList(refused));
    if (!unanswered.isEmpty())
        sentences << QCoreApplication::translate("BatchShortfall",
                                                 "No answer for %1: the link may be lost.")
                         .arg(keyList(unanswered));
    if (const std::optional<int> handled = entriesBeforeStop(outcomes))
        sentences << stoppedAfterText(*handled, int(options.size())) + QLatin1Char('.');
    // A list longer than the outcomes can only mean the batch ended early.
    if (sentences.isEmpty() && outcomes.size() < options.size())
        sentences << QCoreApplication::translate("BatchShortfall", "%1 of %2 entries were handled.")
                         .arg(outcomes.size())
                         .arg(options.size());
    return sentences.join(QLatin1Char(' '));
}

} // namespace app
