// The wireless page's interplay: model, authentication, encryption, key
// format and active/disabled refill the lists and switch the key groups; the
// link group's two halves and its digit-only fields; Enter presses "Set".

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

#include "app/TypingLimit.h"
#include "app/WirelessForm.h"
#include "profile/WirelessOptions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QShortcut>

namespace
{

const QStringList InfrastructureAuthentications{QStringLiteral("OPEN"), QStringLiteral("SHARED"),
                                                QStringLiteral("WEPAUTO"), QStringLiteral("WPAPSK"),
                                                QStringLiteral("WPA2PSK")};
const QStringList AdhocAuthentications{QStringLiteral("OPEN"), QStringLiteral("SHARED"),
                                       QStringLiteral("WPANONE"), QStringLiteral("WEPAUTO")};
const QStringList WepEncryptions{QStringLiteral("NONE"), QStringLiteral("WEP")};
const QStringList WpaEncryptions{QStringLiteral("TKIP"), QStringLiteral("AES")};
constexpr int WepEncryptionIndex = 1;
constexpr int NoEncryptionIndex = 0;

enum class KeyLayout { Wep, Wpa, NoKey };

bool isInfrastructure(const Ui::LinksetMain& ui)
{
    return ui.WirelessModelCob->currentIndex() == 0;
}

// The handlers go by the authentication's position, which differs per model.
bool isWpaAuthentication(const Ui::LinksetMain& ui)
{
    const int picked = ui.AuthenticationTypeCob->currentIndex();
    return isInfrastructure(ui) ? (picked == 3 || picked == 4) : picked == 2;
}

void refill(QComboBox* list, const QStringList& items, int selected)
{
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(selected);
}

void setWepControlsEnabled(const Ui::LinksetMain& ui, bool enabled)
{
    ui.WEPGroup->setEnabled(enabled);
    ui.PasswordModeCob->setEnabled(enabled);
    for (QLineEdit* edit : wepKeyEdits(ui))
        edit->setEnabled(enabled);
}

void setWpaControlsEnabled(const Ui::LinksetMain& ui, bool enabled)
{
    ui.WPAGroup->setEnabled(enabled);
    ui.WAPpasswordEdit->setEnabled(enabled);
}

// The key radios' group refuses to uncheck its checked button, so clearing
// radio 1 lifts the exclusion for that moment; the other radios are left as
// they are.
void clearFirstKeyRadio(const Ui::LinksetMain& ui)
{
    if (!ui.WepPasswordRadio1->isChecked())
        return;
    QButtonGroup* group = ui.WepPasswordRadio1->group();
    if (group)
        group->setExclusive(false);
    ui.WepPasswordRadio1->setChecked(false);
    if (group)
        group->setExclusive(true);
}

void applyKeyLayout(const Ui::LinksetMain& ui, KeyLayout layout)
{
    if (layout == KeyLayout::Wep)
        ui.WepPasswordRadio1->setChecked(true);
    else
        clearFirstKeyRadio(ui);
    setWepControlsEnabled(ui, layout == KeyLayout::Wep);
    setWpaControlsEnabled(ui, layout == KeyLayout::Wpa);
}

void setKeyLimits(const Ui::LinksetMain& ui, int limit)
{
    for (QLineEdit* edit : wepKeyEdits(ui))
        setTypingLimit(edit, limit);
}

// Only the first format's limit is refreshed; any other format keeps the
// limits its own pick set.
void refreshKeyLimit(const Ui::LinksetMain& ui)
{
    if (ui.PasswordModeCob->currentIndex() == 0)
        setKeyLimits(ui, *wepKeyLength(0));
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

// Digits and control characters (backspace, the clipboard keys) pass.
void keepDigits(QChar& key)
{
    if (key.unicode() >= 0x20 && !(key >= u'0' && key <= u'9'))
        key = QChar();
}

} // namespace

void TLinkset::wireWirelessPage()
{
    // The lists' handlers run on the user's pick only, never when code
    // refills a list or sets its selection.
    connectHandler(ui->WirelessModelCob, &QComboBox::activated, &TLinkset::WirelessModelCobChange);
    connectHandler(ui->AuthenticationTypeCob, &QComboBox::activated,
                   &TLinkset::AuthenticationTypeCobChange);
    connectHandler(ui->WepEncryptCob, &QComboBox::activated, &TLinkset::WepEncryptCobChange);
    connectHandler(ui->PasswordModeCob, &QComboBox::activated, &TLinkset::PasswordModeCobChange);
    connectSelected(ui->ActiveRadio, &TLinkset::ActiveRadioClick);
    connectSelected(ui->DisableRadio, &TLinkset::DisableRadioClick);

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

void TLinkset::WirelessModelCobChange()
{
    refill(ui->AuthenticationTypeCob,
           isInfrastructure(*ui) ? InfrastructureAuthentications : AdhocAuthentications, 0);
    refill(ui->WepEncryptCob, WepEncryptions, WepEncryptionIndex);
    applyKeyLayout(*ui, KeyLayout::Wep);
    refreshKeyLimit(*ui);
}

void TLinkset::AuthenticationTypeCobChange()
{
    if (isWpaAuthentication(*ui)) {
        refill(ui->WepEncryptCob, WpaEncryptions, 0);
        applyKeyLayout(*ui, KeyLayout::Wpa);
    } else {
        refill(ui->WepEncryptCob, WepEncryptions, WepEncryptionIndex);
        applyKeyLayout(*ui, KeyLayout::Wep);
    }
    refreshKeyLimit(*ui);
}

void TLinkset::WepEncryptCobChange()
{
    if (isWpaAuthentication(*ui)) {
        applyKeyLayout(*ui, KeyLayout::Wpa);
        return;
    }
    const int picked = ui->WepEncryptCob->currentIndex();
    if (picked == NoEncryptionIndex) {
        // No encryption goes with open authentication only.
        ui->AuthenticationTypeCob->setCurrentIndex(0);
        applyKeyLayout(*ui, KeyLayout::NoKey);
    } else if (picked == WepEncryptionIndex) {
        applyKeyLayout(*ui, KeyLayout::Wep);
        refreshKeyLimit(*ui);
    }
}

void TLinkset::PasswordModeCobChange()
{
    if (const std::optional<int> length = wepKeyLength(ui->PasswordModeCob->currentIndex()))
        setKeyLimits(*ui, *length);
}

void TLinkset::ActiveRadioClick()
{
    ui->GroupBox7->setEnabled(true);
    ui->GroupBox2->setEnabled(true);
    if (ui->WepEncryptCob->currentText() == QLatin1String("NONE")) {
        setWepControlsEnabled(*ui, false);
        ui->WPAGroup->setEnabled(false);
        return;
    }
    static const QStringList WpaAuthentications{QStringLiteral("WPAPSK"), QStringLiteral("WPA2PSK"),
                                                QStringLiteral("WPANONE")};
    if (WpaAuthentications.contains(ui->AuthenticationTypeCob->currentText()))
        setWpaControlsEnabled(*ui, true);
    else
        setWepControlsEnabled(*ui, true);
}

// The controls inside keep their own flags, which count again once Active
// enables their group.
void TLinkset::DisableRadioClick()
{
    ui->GroupBox7->setEnabled(false);
    ui->WEPGroup->setEnabled(false);
    ui->WPAGroup->setEnabled(false);
}

void TLinkset::TC_IPRadioClick()
{
    enableLinkHalf(*ui, true);
}

void TLinkset::RS232RadioClick()
{
    enableLinkHalf(*ui, false);
}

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
