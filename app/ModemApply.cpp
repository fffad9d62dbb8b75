// "&Set" on the modem page: checks the fields, writes the modem and
// authentication-server options to the device and restarts it.

#include "app/LinksetMain.h"
#include "app/ModemOptions.h"
#include "ui_LinksetMain.h"

#include "common/PubFunction.h"
#include "link/DeviceControl.h"
#include "link/PunParam.h"
#include "platform/IntConversion.h"
#include "platform/Messages.h"
#include "platform/TextTrim.h"

#include <exception>

namespace
{


bool outside(const QString& text, int low, int high)
{
    const int value = platform::toInt(text);
    return value < low || value > high;
}

void focusAndSelect(QLineEdit* field)
{
    field->setFocus();
    field->selectAll();
}

// The first failing check tells the user and ends the action before any link
// is opened. A text that is no number ends it through the conversion error.
bool modemFieldsPass(Ui::LinksetMain& ui)
{
    using platform::showInformation;
    using platform::showPlain;

    if (platform::isBlank(ui.EDTNum->text())) {
        showInformation(QStringLiteral("DialNumber can not be null,you must input it,please!"));
        return false;
    }
    if (ui.EdtRedialTimeInterval->text().isEmpty()) {
        showInformation(QStringLiteral("RedialTimeInterval not be null,you must input it,please!"));
        return false;
    }
    if (ui.EdtRedialCount->text().isEmpty()) {
        showInformation(QStringLiteral("RedialCount can not be null,you must input it,please!"));
        return false;
    }
    if (outside(ui.EdtRedialTimeInterval->text(), 1, 60)) {
        showPlain(QStringLiteral("RedialTimeInterval is between 1 minute and 60 minute"));
        focusAndSelect(ui.EdtRedialTimeInterval);
        return false;
    }
    if (outside(ui.EdtRedialCount->text(), 1, 10)) {
        showPlain(QStringLiteral("RedialCount is between 10 and  1 "));
        focusAndSelect(ui.EdtRedialCount);
        return false;
    }
    if (!ui.CBAuthServer->isChecked())
        return true;

    if (ui.EDTAutoUPT->text().isEmpty()) {
        showInformation(QStringLiteral("AutoUPLogTime can not be null,you must input it,please!"));
        return false;
    }
    if (platform::toInt(ui.EDTAutoUPT->text()) < 1) {
        showPlain(QStringLiteral("AutoUPLogTime must bigger than 0"));
        focusAndSelect(ui.EDTAutoUPT);
        return false;
    }
    if (ui.RadioButton3->isChecked()) {
        if (ui.AuthServerIPEdt->text().isEmpty()) {
            platform::showWarning(QStringLiteral("Notice"), QStringLiteral("not Set IPaddress!"));
            ui.AuthServerIPEdt->setFocus();
            return false;
        }
        if (!CheckIpEdit(ui.AuthServerIPEdt)) {
            ui.AuthServerIPEdt->setFocus();
            return false;
        }
    }
    if (ui.RadioButton4->isChecked()) {
        if (ui.DNSIPEdit->text().isEmpty()) {
            showPlain(QStringLiteral("DNSIP not null"));
            ui.DNSIPEdit->setFocus();
            return false;
        }
        if (!CheckIpEdit(ui.DNSIPEdit)) {
            ui.DNSIPEdit->setFocus();
            return false;
        }
        if (ui.URLEdit->text().isEmpty()) {
            showPlain(QStringLiteral("URL  not null"));
            ui.URLEdit->setFocus();
            return false;
        }
    }
    return true;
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
    NormalizeIpEdit(fields.dnsType ? ui.DNSIPEdit : ui.AuthServerIPEdt,
                    fields.normalisedServerAddress);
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
    if (!modemFieldsPass(*ui))
        return;

    OpenDeviceLink(ui->RadioButton2->isChecked() ? QStringLiteral("com") : QStringLiteral("net"));
    const auto link = disableDeviceForBatch();
    if (!link)
        return;

    const ModemFields fields = readModemFields(*ui);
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
