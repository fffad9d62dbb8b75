// SPDX-License-Identifier: GPL-3.0-or-later
#include "carriers/AccessPointFit.h"

#include "profile/ModemKeys.h"

#include <QCoreApplication>
#include <algorithm>

namespace profile
{

namespace
{

// The device stores option texts as single-byte characters.
bool deviceTakes(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7f;
}

QString untakenCharacters(const QString& value)
{
    QString found;
    for (const QChar c : value)
        if (!deviceTakes(c) && !found.contains(c))
            found.append(c);
    return found;
}

void checkValue(QStringList& problems, const QString& label, const QString& optionKey,
                const QString& value, int typingLimit)
{
    const QString untaken = untakenCharacters(value);
    if (!untaken.isEmpty()) {
        problems << QCoreApplication::translate("AccessPoints",
                                                "%1 holds characters the device cannot take: %2")
                        .arg(label, untaken);
        return;
    }
    const int fieldLimit = findModemKeyRow(optionKey)->longestValue;
    const int limit = typingLimit > 0 ? std::min(typingLimit, fieldLimit) : fieldLimit;
    if (value.size() > limit)
        problems << QCoreApplication::translate("AccessPoints",
                                                "%1 has %2 characters; the field takes %3")
                        .arg(label)
                        .arg(value.size())
                        .arg(limit);
}

} // namespace

QStringList accessPointFitProblems(const AccessPoint& entry, const ModemFieldLimits& limits)
{
    QStringList problems;
    const QString& apnKey = modemKeyText(ModemKey::Apn);
    checkValue(problems, apnKey, apnKey, entry.apn, limits.apn);
    checkValue(problems, QCoreApplication::translate("AccessPoints", "User name"),
               modemKeyText(ModemKey::UserName), entry.userName, limits.userName);
    checkValue(problems, QStringLiteral("Password"), modemKeyText(ModemKey::Password),
               entry.password, limits.password);
    return problems;
}

} // namespace profile
