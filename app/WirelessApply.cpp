// "Set" on the wireless page: writes the wireless options over the page's
// own link; also the link group's radios, key filters and "IPConfig".

#include "app/LinksetMain.h"
#include "platform/TextTrim.h"
#include "ui_LinksetMain.h"

#include "app/WirelessOptions.h"
#include "dialogs/IPConfig.h"
#include "link/PunParam.h"
#include "link/commpro.h"
#include "platform/IntConversion.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QScopeGuard>
#include <QShortcut>

namespace
{

const QString Notice = QStringLiteral("notice");

bool isEmptyField(const QLineEdit* edit)
{
    return platform::isBlank(edit->text());
}

// A refused field: the user is told why, in a warning box when a caption is
// given and an information message otherwise, and taken to the field.
bool refuse(QWidget* field, const QString& text, const QString& warningCaption = Notice)
{
    if (warningCaption.isEmpty())
        platform::showInformation(text);
    else
        platform::showWarning(warningCaption, text);
    field->setFocus();
    return false;
}

bool networkFieldsAccepted(const Ui::LinksetMain& ui)
{
    if (isEmptyField(ui.WirelessNetEdt))
        return refuse(ui.WirelessNetEdt,
                      QStringLiteral("ID(SSID) can not be null,you must input it,please!"),
                      QString());
    // Only this exact text is refused; the mask's blank text passes.
    if (ui.AddressIPEdt->displayText() == QLatin1String("0.0.0.0"))
        return refuse(ui.AddressIPEdt,
                      QStringLiteral("AddressIP can not be null,you must input it ,pls!"),
                      QStringLiteral("提示"));
    if (isEmptyField(ui.PortEdtWire))
        return refuse(ui.PortEdtWire,
                      QStringLiteral("PortEdtWire can not be null,you must input it ,pls!"));
    return true;
}

bool serialFieldsAccepted(const Ui::LinksetMain& ui)
{
    if (isEmptyField(ui.DeviceIdEdt))
        return refuse(ui.DeviceIdEdt,
                      QStringLiteral("DeviceId can not be null,you must input it ,pls!"));
    if (isEmptyField(ui.ComIDEdit))
        return refuse(ui.ComIDEdit,
                      QStringLiteral("ComPort can not be null,you must input it ,pls!"));
    if (isEmptyField(ui.BaudRateEdit))
        return refuse(ui.BaudRateEdit,
                      QStringLiteral("BaudRate can not be null,you must input it ,pls!"));
    return true;
}

// The first problem entry that stops the apply takes the user to its key,
// with the format it was recorded under selected (no handler runs, so the
// typing limits stay).
bool keyProblemsAccepted(const Ui::LinksetMain& ui, const QStringList& problems)
{
    for (const QString& entry : problems) {
        const std::optional<KeyProblemReaction> reaction = keyProblemReaction(entry);
        if (!reaction)
            continue;
        ui.PasswordModeCob->setCurrentIndex(reaction->format);
        const std::array<QLineEdit*, 4> edits{ui.WepPasswordEdt1, ui.WepPasswordEdt2,
                                              ui.WepPasswordEdt3, ui.WepPasswordEdt4};
        return refuse(edits[reaction->key - 1], reaction->message);
    }
    return true;
}

int checkedKeyRadio(const Ui::LinksetMain& ui)
{
    const std::array<QAbstractButton*, 4> radios{ui.WepPasswordRadio1, ui.WepPasswordRadio2,
                                                 ui.WepPasswordRadio3, ui.WepPasswordRadio4};
    for (int key = 1; key <= 4; ++key)
        if (radios[key - 1]->isChecked())
            return key;
    return 0;
}

WirelessFields readWirelessFields(const Ui::LinksetMain& ui)
{
    WirelessFields fields;
    fields.active = ui.ActiveRadio->isChecked();
    fields.networkName = ui.WirelessNetEdt->text();
    fields.modelIndex = ui.WirelessModelCob->currentIndex();
    fields.authentication = ui.AuthenticationTypeCob->currentText();
    fields.encryption = ui.WepEncryptCob->currentText();
    fields.wepGroupEnabled = ui.WEPGroup->isEnabledTo(ui.WEPGroup->parentWidget());
    fields.wpaGroupEnabled = ui.WPAGroup->isEnabledTo(ui.WPAGroup->parentWidget());
    fields.passphrase = ui.WAPpasswordEdit->text();
    fields.defaultKey = checkedKeyRadio(ui);
    fields.keyFormat = ui.PasswordModeCob->currentIndex();
    fields.keyTexts = {ui.WepPasswordEdt1->text(), ui.WepPasswordEdt2->text(),
                       ui.WepPasswordEdt3->text(), ui.WepPasswordEdt4->text()};
    fields.keyTypes = {WepKeyType1, WepKeyType2, WepKeyType3, WepKeyType4};
    LoadIpConfig(fields.ipAddress, fields.subMask, fields.gateway, fields.ipChoice);
    return fields;
}

// The link group's half for the chosen link is usable, the other half not.
void enableLinkHalf(const Ui::LinksetMain& ui, bool network)
{
    for (QWidget* field :
         std::initializer_list<QWidget*>{ui.GroupBox4, ui.AddressIPEdt, ui.PortEdtWire})
        field->setEnabled(network);
    for (QWidget* field : std::initializer_list<QWidget*>{ui.GroupBox5, ui.DeviceIdEdt, ui.Edit5,
                                                          ui.ComIDEdit, ui.BaudRateEdit})
        field->setEnabled(!network);
}

// Opens the link from this page's own fields (not the connection page's)
// into DeviceHandle. The numbers are converted only after the preparation,
// as for the connection page's link; the serial port goes by its bare name.
void openWirelessLink(TLinkset& window, const Ui::LinksetMain& ui, bool network)
{
    if (network) {
        window.FlushArpCache(&window);
        const std::uint16_t port = platform::toUInt16(ui.PortEdtWire->text());
        const QByteArray address = ui.AddressIPEdt->displayText().toUtf8();
        DeviceHandle = KAVEL_INIT(COMMPRO_MODULE_TCP, address.constData(), port, 0, 0, 0);
    } else {
        window.KillProcessByName(QStringLiteral("rscagent.dll"));
        const std::int32_t baud = platform::toInt(ui.BaudRateEdit->text());
        const std::uint16_t number = platform::toUInt16(ui.DeviceIdEdt->text());
        const QByteArray port = (ui.Edit5->text() + ui.ComIDEdit->text()).toUtf8();
        DeviceHandle = KAVEL_INIT(COMMPRO_MODULE_SERIAL, port.constData(), number, baud, 0, 0);
    }
}

// The fields' texts as they stand; they replace the connection page's.
void saveWirelessLinkSettings(const TLinkset& window, const Ui::LinksetMain& ui, bool network)
{
    if (network)
        window.SaveNetLinkSettings(ui.AddressIPEdt->displayText(), ui.PortEdtWire->text());
    else
        window.SaveComLinkSettings(ui.DeviceIdEdt->text(), ui.ComIDEdit->text(),
                                   ui.BaudRateEdit->text());
}

} // namespace

void TLinkset::wireWirelessApply()
{
    connectDeviceAction(ui->SetBitB, &TLinkset::SetBitBClick);
    connectHandler(ui->IPoptionsBitB, &QPushButton::clicked, &TLinkset::IPoptionsBitBClick);
    connectSelected(ui->TC_IPRadio, &TLinkset::TC_IPRadioClick);
    connectSelected(ui->RS232Radio, &TLinkset::RS232RadioClick);
    installKeyFilter(ui->PortEdtWire, &TLinkset::PortEdtWireKeyPress);
    installKeyFilter(ui->DeviceIdEdt, &TLinkset::DeviceIdEdtKeyPress);
    installKeyFilter(ui->ComIDEdit, &TLinkset::ComIDEditKeyPress);
    installKeyFilter(ui->BaudRateEdit, &TLinkset::BaudRateEditKeyPress);

    // "Set" is the page's default button, but a default button only answers
    // Enter inside a dialog; on this page Enter presses it unless the focus
    // sits on another button, which Enter then presses instead.
    for (const QKeySequence& enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(enter, ui->TabSheet2);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (focused && focused != ui->SetBitB)
                focused->click();
            else
                ui->SetBitB->click();
        });
    }
}

void TLinkset::SetBitBClick()
{
    // No problem list outlives the action, whichever way it ends.
    const auto releaseProblems = qScopeGuard([this] { KeyProblems.clear(); });
    const bool network = ui->TC_IPRadio->isChecked();

    if (ui->ActiveRadio->isChecked()) {
        if (network) {
            if (!networkFieldsAccepted(*ui))
                return;
            CollectKeyProblems();
            if (!keyProblemsAccepted(*ui, KeyProblems))
                return;
        } else if (!serialFieldsAccepted(*ui)) {
            return;
        }
    }
    if (CheckWepKeyLengths())
        return;

    openWirelessLink(*this, *ui, network);
    const auto link = disableDeviceForBatch();
    if (!link)
        return;

    const QStringList options = buildWirelessOptionList(readWirelessFields(*ui));

    // The link settings are saved before the writes, whatever their outcome.
    // A settings file that cannot be written ends the action before any
    // option goes out: the error leaves the handler, the session enables the
    // device again and closes the link on the way, and the error is shown
    // after that, so no box keeps the device disabled.
    saveWirelessLinkSettings(*this, *ui, network);

    const bool complete = ApplyOptionList(options) == options.size();
    const QString outcome =
        complete ? QStringLiteral("Set successfully!") : QStringLiteral("Set fali!");
    if (network)
        platform::showInformation(outcome);
    else
        platform::showWarning(Notice, outcome);
    link->finish();
}

void TLinkset::TC_IPRadioClick()
{
    enableLinkHalf(*ui, true);
}

void TLinkset::RS232RadioClick()
{
    enableLinkHalf(*ui, false);
}

namespace
{
// Digits and control characters (backspace, the clipboard keys) pass.
void keepDigits(QChar& key)
{
    if (key.unicode() >= 0x20 && !(key >= u'0' && key <= u'9'))
        key = QChar();
}
} // namespace

void TLinkset::PortEdtWireKeyPress(QChar& key)
{
    keepDigits(key);
}

void TLinkset::DeviceIdEdtKeyPress(QChar& key)
{
    keepDigits(key);
}

void TLinkset::ComIDEditKeyPress(QChar& key)
{
    keepDigits(key);
}

void TLinkset::BaudRateEditKeyPress(QChar& key)
{
    keepDigits(key);
}

void TLinkset::IPoptionsBitBClick()
{
    openIpConfigDialog();
}
