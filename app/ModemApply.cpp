// SPDX-License-Identifier: GPL-3.0-or-later
// "&Set" on the modem page: checks the fields, writes the modem and
// authentication-server options to the device and restarts it.

#include "app/ModemPage.h"
#include "ui_ModemPage.h"

#include "app/BatchShortfall.h"
#include "app/ConnectionLink.h"
#include "app/ModemPageFields.h"
#include "app/PageActions.h"
#include "app/WindowHistory.h"
#include "profile/ModemChecks.h"
#include "profile/ModemKeys.h"
#include "profile/ModemOptions.h"
#include "profile/OptionValueRule.h"

#include "common/PubFunction.h"
#include "link/DeviceLink.h"
#include "link/LinkCallRunner.h"
#include "link/PunParam.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <exception>

using namespace common;
using namespace profile;
using namespace quillon::link;

namespace app
{

namespace
{

QLineEdit* fieldEdit(Ui::ModemPage& ui, ModemCheckField field)
{
    switch (field) {
    case ModemCheckField::None:
        return nullptr;
    case ModemCheckField::RedialInterval:
        return ui.EdtRedialTimeInterval;
    case ModemCheckField::RedialCount:
        return ui.EdtRedialCount;
    case ModemCheckField::AutoUpLogTime:
        return ui.EDTAutoUPT;
    case ModemCheckField::ServerAddress:
        return ui.AuthServerIPEdt;
    case ModemCheckField::DnsAddress:
        return ui.DNSIPEdit;
    case ModemCheckField::Url:
        return ui.URLEdit;
    }
    return nullptr;
}

// The edit that holds an option's value, for a value the device cannot take.
QLineEdit* optionEdit(Ui::ModemPage& ui, const QString& key)
{
    const std::pair<ModemKey, QLineEdit*> edits[] = {
        {ModemKey::Apn, ui.APNEdit},
        {ModemKey::RedialInterval, ui.EdtRedialTimeInterval},
        {ModemKey::RedialCount, ui.EdtRedialCount},
        {ModemKey::UserName, ui.EDTUserName},
        {ModemKey::Password, ui.EDTpsw},
        {ModemKey::DialNumber, ui.EDTNum},
        {ModemKey::AutoUpLogTime, ui.EDTAutoUPT},
        {ModemKey::RequestInterval, ui.Edit2},
        {ModemKey::TimeOut, ui.Edit3},
        {ModemKey::Url, ui.URLEdit},
    };
    for (const auto& [id, edit] : edits)
        if (key == modemKeyText(id))
            return edit;
    return nullptr;
}

void takeFocus(QLineEdit* edit, bool selectText)
{
    if (!edit)
        return;
    edit->setFocus();
    if (selectText)
        edit->selectAll();
}

// Shows a failed check and takes the user to its field. An error (a text
// that is no number, an unreadable address) is reported the way the general
// error report shows it, after the field got the focus, as the address rule
// raises its error only once it has focused the edit.
void presentFailure(Ui::ModemPage& ui, const ModemCheckFailure& failure)
{
    QLineEdit* edit = fieldEdit(ui, failure.field);
    if (failure.message.kind == platform::MessageKind::Error) {
        takeFocus(edit, failure.selectText);
        platform::showMessage(failure.message);
        return;
    }
    platform::showMessage(failure.message);
    takeFocus(edit, failure.selectText);
}

// One write for all of them: the link settings first, then the page's.
void saveModemSettings(const AppSettings& settings, SettingValues values, const ModemFields& fields)
{
    for (const SettingEntry& entry : modemSettingEntries(fields))
        values.append(
            {entry.key, entry.secret ? settings.ProtectSetting(entry.value) : entry.value});
    settings.WriteSettings(values);
}

} // namespace

void ModemPage::wireModemApply()
{
    link_.connectDeviceAction(ui->BitBtn1, [this] { BitBtn1Click(); });
}

void ModemPage::BitBtn1Click()
{
    ModemFields fields = readModemFields(*ui, connection_.serialLinkChosen());
    if (const std::optional<ModemCheckFailure> failure = checkModemFields(fields)) {
        presentFailure(*ui, *failure);
        return;
    }
    // A value the device could not take whole, or would cut at a control
    // byte: refused before any link, whatever the device holds.
    if (const auto problem = optionListProblem(buildModemOptionList(fields))) {
        platform::showWarning(QCoreApplication::translate("ModemPage", "Notice"), problem->message);
        takeFocus(optionEdit(*ui, problem->key), false);
        return;
    }
    if (savedPasswordUnreadable()) {
        platform::showMessage(unreadablePasswordWarning());
        ui->EDTpsw->setFocus();
        return;
    }

    if (refusedForHistory(settings_.paths(), connection_.connectPageHistoryDevice()))
        return;

    const SettingValues linkSettings = connection_.ConnectPageLinkSettings();
    connection_.OpenDeviceLink(connection_.serialLinkChosen() ? ConnectionLink::LinkKind::Com
                                                              : ConnectionLink::LinkKind::Net);
    const auto link = link_.disableDeviceForBatch();
    if (!link)
        return;

    if (fields.authServer)
        NormalizeIpEdit(fields.dnsType ? ui->DNSIPEdit : ui->AuthServerIPEdt,
                        fields.normalisedServerAddress);
    const QStringList options = buildModemOptionList(fields);
    WindowHistory history(settings_.paths(),
                          historyKeepFrom(settings_.ReadSetting(QStringLiteral("HistoryKeep"))),
                          connection_.connectPageHistoryDevice(), options);
    const QList<EntryOutcome> outcomes = link_.applyOptionBatch(options, &history);
    history.finish();
    if (countOnDevice(outcomes) != options.size()) {
        link_.showOutcome(batchShortfallText(options, outcomes));
        platform::showPlain(QCoreApplication::translate("ModemPage", "Set fail!"));
        link_.noteHistoryNotKept(history.warnings());
        link->finish();
        return;
    }

    platform::showPlain(
        QCoreApplication::translate("ModemPage", "Set successfully!\r\rDevice will Restart..."));
    link_.noteHistoryNotKept(history.warnings());
    // The user was just told the device restarts: a settings file that cannot
    // be written must not keep that from happening, nor leave the device
    // disabled. Its error is reported once the link is closed. The three
    // steps wait as one call where the library's calls wait (none of them
    // touches the window): one hand-over rather than one per step.
    std::exception_ptr saveFailure;
    runLinkCall([&] {
        try {
            saveModemSettings(settings_, linkSettings, fields);
        } catch (const std::exception&) {
            saveFailure = std::current_exception();
        }
        link->restart();
        link->finish();
    });
    if (saveFailure)
        std::rethrow_exception(saveFailure);
}

} // namespace app
