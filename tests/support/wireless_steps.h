/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the user does on the wireless page, written as steps separated by "|":
//   "model:n", "auth:n", "enc:n", "format:n"  picks item n of the model,
//                          authentication, encryption or key-format list
//   "pick:List=n"          picks item n of any list
//   "set:Edit=text"        an edit's text
//   "radio:n"              checks key radio n
//   "rs232", "disable", "active"  checks that radio
//   "nomask"               the address edit without its mask
//   "rec:n=type,text,mode" key n's records (key_records.h)

#include "key_records.h"
#include "wireless_fixture.h"

#include <QHash>
#include <QRadioButton>

inline void play(const WirelessFixture& f, const QString& steps)
{
    static const QHash<QString, QString> lists{{"model", "WirelessModelCob"},
                                               {"auth", "AuthenticationTypeCob"},
                                               {"enc", "WepEncryptCob"},
                                               {"format", "PasswordModeCob"}};
    static const QHash<QString, QString> radios{
        {"rs232", "RS232Radio"}, {"disable", "DisableRadio"}, {"active", "ActiveRadio"}};
    for (const QString& step : steps.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString argument = step.section(QLatin1Char(':'), 1);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const QString value = argument.section(QLatin1Char('='), 1);
        if (lists.contains(verb))
            f.pick(lists[verb], argument.toInt());
        else if (radios.contains(verb))
            f.control<QRadioButton>(radios[verb])->setChecked(true);
        else if (verb == QLatin1String("nomask"))
            f.edit(QStringLiteral("AddressIPEdt"))->setInputMask(QString());
        else if (verb == QLatin1String("set"))
            f.edit(name)->setText(value);
        else if (verb == QLatin1String("pick"))
            f.pick(name, value.toInt());
        else if (verb == QLatin1String("radio"))
            f.control<QRadioButton>(QStringLiteral("WepPasswordRadio") + argument)
                ->setChecked(true);
        else if (verb == QLatin1String("rec"))
            setRecords(f.keyRecords(), name.toInt(), value);
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}
