// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReadCommand.h"

#include "cli/CheckedOutput.h"
#include "cli/DeviceResult.h"
#include "cli/ExitStatus.h"
#include "cli/LineText.h"
#include "cli/LinkWait.h"
#include "cli/OpenFailureReason.h"
#include "cli/ProfileKeys.h"
#include "platform/Utf8Text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

using namespace quillon::link;

namespace cli
{

namespace
{

// Reads the device keys from one device and prints them as Key=Value lines or one JSON object.
// runRead() parses the address, opens a link, asks for all keys in one readMany() call, closes the
// link and only then writes. Values and the JSON report of an unreachable device go to standard
// output, messages for a person to standard error, so a script can parse the first alone. A
// partial read still prints the values it got before returning its failure status.
QByteArray unreachableObject(const ReadRequest& request, const AnsweringLink& answering)
{
    const QString status = statusName(DeviceStatus::Unreachable);
    // The reason key is present even when no reason is known; it is then JSON null, not an empty
    // text.
    const QJsonObject error{{QStringLiteral("status"), status},
                            {QStringLiteral("message"), answering.error},
                            {QStringLiteral("reason"), answering.reason.isEmpty()
                                                           ? QJsonValue()
                                                           : QJsonValue(answering.reason)}};
    const QJsonObject object{{QStringLiteral("device"), request.device},
                             {QStringLiteral("device_number"), request.deviceNumber},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("error"), error}};
    return platform::jsonText(QJsonDocument(object)) + '\n';
}

} // namespace

int runRead(const ReadRequest& request)
{
    const DeviceParse device = parseDevice(request.device);
    // A device text that does not parse ends the run before any link is opened; even with JSON
    // asked for, nothing goes to standard output.
    if (!device.address) {
        std::fprintf(stderr, "quillon-cli: %s\n", lineSafe(device.error).toUtf8().constData());
        return ExitBadInput;
    }
    const LinkTarget target{*device.address, request.deviceNumber};

    // Without --wait, one attempt and no probe, as before.
    AnsweringLink answering;
    if (request.waitSeconds)
        answering = openLinkThatAnswers(target, request.waitSeconds);
    else {
        answering.link = DeviceLink::open(linkAddressOf(target));
        if (!answering.link) {
            // This thread's last open: read before anything else opens a link.
            answering.reason = openFailureReason(lastLinkOpenFailure());
            answering.error = unreachableMessage(answering.reason);
        }
    }
    std::unique_ptr<DeviceLink>& link = answering.link;
    if (!link) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", lineSafe(request.device).toUtf8().constData(),
                     lineSafe(answering.error).toUtf8().constData());
        if (request.json)
            // A script reading the output learns the failure from it, not
            // from an empty line.
            standardOutput().write(unreachableObject(request, answering));
        return ExitUnreachable;
    }

    QJsonObject values;
    QByteArray lines;
    QStringList unanswered;
    for (const OptionReading& reading : link->readMany(deviceKeys()).readings) {
        const QString& key = reading.key;
        // An unanswered key is left out of both output forms and turns the exit status into 2. A
        // key the device answers it does not have is no failure: it becomes null in JSON and gets
        // no line in the text form.
        if (!reading.answered()) {
            unanswered << QStringLiteral("%1 (%2)").arg(key, linkStatusText(reading.status));
            continue;
        }
        if (reading.isMissing()) {
            values.insert(key, QJsonValue());
            continue;
        }
        // The secret is replaced before the value reaches either form, so both show the same
        // placeholder. Missing keys were handled above, so an absent password reads as null and
        // not as hidden.
        const QString value =
            isSecretKey(key) && !request.showSecrets ? HiddenValue : reading.text();
        values.insert(key, value);
        // One line per key, whatever the value holds.
        lines += (key + QLatin1Char('=') + lineSafe(value)).toUtf8() + '\n';
    }
    link->close();

    const QByteArray out = request.json ? platform::jsonText(QJsonDocument(values)) + '\n' : lines;
    standardOutput().write(out);
    if (!unanswered.isEmpty()) {
        std::fprintf(stderr, "quillon-cli: %s: no answer when reading %s\n",
                     lineSafe(request.device).toUtf8().constData(),
                     unanswered.join(QStringLiteral(", ")).toUtf8().constData());
        return ExitSomeFailed;
    }
    return ExitOk;
}

} // namespace cli
