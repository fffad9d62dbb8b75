// "&Set" on the modem page: checks the fields, writes the modem and
// authentication-server options to the device and restarts it.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

#include "profile/ModemChecks.h"
#include "profile/ModemOptions.h"

#include "common/PubFunction.h"
#include "link/DeviceControl.h"
#include "link/PunParam.h"
#include "platform/Messages.h"

#include <exception>

namespace
{

QLineEdit* fieldEdit(Ui::LinksetMain& ui, ModemField field)
{
    switch (field) {
    case ModemField::None:
        return nullptr;
    case ModemField::RedialInterval:
        return ui.EdtRedialTimeInterval;
    case ModemField::RedialCount:
        return ui.EdtRedialCount;
    case ModemField::AutoUpLogTime:
        return ui.EDTAutoUPT;
    case ModemField::ServerAddress:
        return ui.AuthServerIPEdt;
    case ModemField::DnsAddress:
        return ui.DNSIPEdit;
    case ModemField::Url:
        return ui.URLEdit;
    }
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
void presentFailure(Ui::LinksetMain& ui, const ModemCheckFailure& failure)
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

ModemFields readModemFields(Ui::LinksetMain& ui)
{
    ModemFields fields;
    fields.modemPosition = ui.CMBModem->currentIndex();
    fields.modemText = ui.CMBModem->currentText();
    fields.connectPosition = ui.CMBConnect->currentIndex();
    fields.apn = ui.APNEdit->text();
    fields.redialInterval = ui.EdtRedialTimeInterval->text();
    fields.redialCount = ui.EdtRedialCount->text();
    fields.userName = ui.EDTUserName->text();
    fields.password = ui.EDTpsw->text();
    fields.dialNumber = ui.EDTNum->text();
    fields.serialLink = ui.RadioButton2->isChecked();
    fields.addressType = ui.RadioButton3->isChecked();
    fields.dnsType = ui.RadioButton4->isChecked();

    fields.authServer = ui.CBAuthServer->isChecked();
    if (!fields.authServer)
        return fields;
    fields.keepPosition = ui.CMBKeep->currentIndex();
    fields.autoUpLogTime = ui.EDTAutoUPT->text();
    fields.checkModePosition = ui.CMDChcekM->currentIndex();
    fields.requestInterval = ui.Edit2->text();
    fields.timeOut = ui.Edit3->text();
    fields.serverAddressTyped = ui.AuthServerIPEdt->text();
    fields.dnsAddressTyped = ui.DNSIPEdit->text();
    fields.url = ui.URLEdit->text();
    return fields;
}

void saveModemSettings(const TLinkset& window, Ui::LinksetMain& ui, const ModemFields& fields)
{
    window.SaveNetLinkSettings(ui.EDTIP->text(), ui.EDTPort->text());
    window.SaveComLinkSettings(ui.EDTDeviceID->text(), ui.EDTCOMNum->text(),
                               ui.EDTBaudRate->text());
    for (const SettingEntry& entry : modemSettingEntries(fields)) {
        if (entry.secret)
            window.WriteProtectedSetting(entry.key, entry.value);
        else
            window.WriteSetting(entry.key, entry.value);
    }
}

} // namespace

void TLinkset::wireModemApply()
{
    connectDeviceAction(ui->BitBtn1, &TLinkset::BitBtn1Click);
}

void TLinkset::BitBtn1Click()
{
    ModemFields fields = readModemFields(*ui);
    if (const std::optional<ModemCheckFailure> failure = checkModemFields(fields)) {
        presentFailure(*ui, *failure);
        return;
    }
    if (savedPasswordUnreadable()) {
        platform::showMessage(unreadablePasswordWarning());
        ui->EDTpsw->setFocus();
        return;
    }

    OpenDeviceLink(ui->RadioButton2->isChecked() ? LinkKind::Com : LinkKind::Net);
    const auto link = disableDeviceForBatch();
    if (!link)
        return;

    if (fields.authServer)
        NormalizeIpEdit(fields.dnsType ? ui->DNSIPEdit : ui->AuthServerIPEdt,
                        fields.normalisedServerAddress);
    const QStringList options = buildModemOptionList(fields);
    if (ApplyOptionList(options) != options.size()) {
        platform::showPlain(QStringLiteral("Set fail!"));
        link->finish();
        return;
    }

    platform::showPlain(QStringLiteral("Set successfully!\r\rDevice will Restart..."));
    // The user was just told the device restarts: a settings file that cannot
    // be written must not keep that from happening, nor leave the device
    // disabled. Its error is reported once the link is closed.
    std::exception_ptr saveFailure;
    try {
        saveModemSettings(*this, *ui, fields);
    } catch (const std::exception&) {
        saveFailure = std::current_exception();
    }
    RestartDevice(DeviceHandle);
    link->finish();
    if (saveFailure)
        std::rethrow_exception(saveFailure);
}
