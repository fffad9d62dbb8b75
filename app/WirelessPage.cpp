// SPDX-License-Identifier: GPL-3.0-or-later
// The wireless page's interplay: model, authentication, encryption, key
// format and active/disabled refill the lists and switch the key groups; the
// link group's two halves and its digit-only fields; Enter presses "Set".

#include "app/WirelessPage.h"
#include "ui_WirelessPage.h"

#include "app/AccessibleNames.h"
#include "app/ButtonIcons.h"
#include "app/HandlerWiring.h"
#include "app/PageActions.h"

#include "app/TypingLimit.h"
#include "app/WirelessForm.h"
#include "profile/WirelessOptions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QShortcut>

using namespace profile;

namespace app
{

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

bool isInfrastructure(const Ui::WirelessPage& ui)
{
    return ui.WirelessModelCob->currentIndex() == 0;
}

// The handlers go by the authentication's position, which differs per model.
bool isWpaAuthentication(const Ui::WirelessPage& ui)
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

void setWepControlsEnabled(const Ui::WirelessPage& ui, bool enabled)
{
    ui.WEPGroup->setEnabled(enabled);
    ui.PasswordModeCob->setEnabled(enabled);
    for (QLineEdit* edit : wepKeyEdits(ui))
        edit->setEnabled(enabled);
}

void setWpaControlsEnabled(const Ui::WirelessPage& ui, bool enabled)
{
    ui.WPAGroup->setEnabled(enabled);
    ui.WAPpasswordEdit->setEnabled(enabled);
}

// The key radios' group refuses to uncheck its checked button, so clearing
// radio 1 lifts the exclusion for that moment; the other radios are left as
// they are.
void clearFirstKeyRadio(const Ui::WirelessPage& ui)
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

void applyKeyLayout(const Ui::WirelessPage& ui, KeyLayout layout)
{
    if (layout == KeyLayout::Wep)
        ui.WepPasswordRadio1->setChecked(true);
    else
        clearFirstKeyRadio(ui);
    setWepControlsEnabled(ui, layout == KeyLayout::Wep);
    setWpaControlsEnabled(ui, layout == KeyLayout::Wpa);
}

void setKeyLimits(const Ui::WirelessPage& ui, int limit)
{
    for (QLineEdit* edit : wepKeyEdits(ui))
        setTypingLimit(edit, limit);
}

// Only the first format's limit is refreshed; any other format keeps the
// limits its own pick set.
void refreshKeyLimit(const Ui::WirelessPage& ui)
{
    if (ui.PasswordModeCob->currentIndex() == 0)
        setKeyLimits(ui, *wepKeyLength(0));
}

// The link group's half for the chosen link is usable, the other half not.
void enableLinkHalf(const Ui::WirelessPage& ui, bool network)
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

WirelessPage::WirelessPage(const AppSettings& settings, PageActions& link, QWidget* parent)
    : QWidget(parent), settings_(settings), link_(link), wiring_(new HandlerWiring(this))
{
    // Its name before its controls, so the window finds the page by it.
    setObjectName(QStringLiteral("TabSheet2"));
}

WirelessPage::~WirelessPage() = default;

void WirelessPage::showEvent(QShowEvent* event)
{
    wirelessForm();
    QWidget::showEvent(event);
}

Ui::WirelessPage& WirelessPage::wirelessForm()
{
    if (!wirelessUi_)
        buildWirelessPage();
    return *wirelessUi_;
}

void WirelessPage::buildWirelessPage()
{
    wirelessUi_ = std::make_unique<Ui::WirelessPage>();
    wirelessUi_->setupUi(this);
    nameFieldsAfterTheirLabels(this);
    nameGroupsAfterTheirTitles(this);
    applyWirelessPictures();
    wireWirelessPage();
    // Built while an action runs, its "Set" waits like the other buttons.
    wirelessUi_->SetBitB->setEnabled(!link_.deviceActionRunning());
}

void WirelessPage::applyWirelessPictures()
{
    const QStyle* look = style();
    Ui::WirelessPage& page = *wirelessUi_;
    page.IPoptionsBitB->setIcon(
        buttonIcon(look, QStyle::SP_FileDialogDetailedView, QStringLiteral("viewdetailed")));
    page.SetBitB->setIcon(
        buttonIcon(look, QStyle::SP_DialogOkButton, QStringLiteral("standardbutton-ok")));
    page.CancelBitB->setIcon(
        buttonIcon(look, QStyle::SP_DialogCancelButton, QStringLiteral("standardbutton-cancel")));

    for (QWidget* caption :
         {static_cast<QWidget*>(page.TC_IPRadio), static_cast<QWidget*>(page.RS232Radio)}) {
        QPalette blue = caption->palette();
        blue.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
        blue.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
        caption->setPalette(blue);
    }
}

void WirelessPage::wireWirelessPage()
{
    Ui::WirelessPage& page = wirelessForm();
    // The lists' handlers run on the user's pick only, never when code
    // refills a list or sets its selection.
    wiring_->connectHandler(page.WirelessModelCob, &QComboBox::activated,
                            [this] { WirelessModelCobChange(); });
    wiring_->connectHandler(page.AuthenticationTypeCob, &QComboBox::activated,
                            [this] { AuthenticationTypeCobChange(); });
    wiring_->connectHandler(page.WepEncryptCob, &QComboBox::activated,
                            [this] { WepEncryptCobChange(); });
    wiring_->connectHandler(page.PasswordModeCob, &QComboBox::activated,
                            [this] { PasswordModeCobChange(); });
    wiring_->connectSelected(page.ActiveRadio, [this] { ActiveRadioClick(); });
    wiring_->connectSelected(page.DisableRadio, [this] { DisableRadioClick(); });

    wiring_->connectSelected(page.TC_IPRadio, [this] { TC_IPRadioClick(); });
    wiring_->connectSelected(page.RS232Radio, [this] { RS232RadioClick(); });
    wiring_->installKeyFilter(page.PortEdtWire, [this](QChar& key) { PortEdtWireKeyPress(key); });
    wiring_->installKeyFilter(page.DeviceIdEdt, [this](QChar& key) { DeviceIdEdtKeyPress(key); });
    wiring_->installKeyFilter(page.ComIDEdit, [this](QChar& key) { ComIDEditKeyPress(key); });
    wiring_->installKeyFilter(page.BaudRateEdit, [this](QChar& key) { BaudRateEditKeyPress(key); });

    wiring_->installExitHandler(page.WepPasswordEdt1, [this] { WepPasswordEdt1Exit(); });
    wiring_->installExitHandler(page.WepPasswordEdt2, [this] { WepPasswordEdt2Exit(); });
    wiring_->installExitHandler(page.WepPasswordEdt3, [this] { WepPasswordEdt3Exit(); });
    wiring_->installExitHandler(page.WepPasswordEdt4, [this] { WepPasswordEdt4Exit(); });
    wiring_->installExitHandler(page.WAPpasswordEdit, [this] { WAPpasswordEditExit(); });
    // Keys and passphrase stay hidden from onlookers except while typed.
    for (QLineEdit* key : {page.WepPasswordEdt1, page.WepPasswordEdt2, page.WepPasswordEdt3,
                           page.WepPasswordEdt4, page.WAPpasswordEdit})
        key->setEchoMode(QLineEdit::PasswordEchoOnEdit);

    link_.connectDeviceAction(page.SetBitB, [this] { SetBitBClick(); });
    wiring_->connectHandler(page.IPoptionsBitB, &QPushButton::clicked,
                            [this] { IPoptionsBitBClick(); });

    // "Set" is the page's default button, but a default button only answers
    // Enter inside a dialog; on this page Enter presses it unless the focus
    // sits on another button, which Enter then presses instead.
    for (const QKeySequence& enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(enter, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (focused && focused != wirelessForm().SetBitB)
                focused->click();
            else
                wirelessForm().SetBitB->click();
        });
    }
}

void WirelessPage::WirelessModelCobChange()
{
    Ui::WirelessPage& page = wirelessForm();
    refill(page.AuthenticationTypeCob,
           isInfrastructure(page) ? InfrastructureAuthentications : AdhocAuthentications, 0);
    refill(page.WepEncryptCob, WepEncryptions, WepEncryptionIndex);
    applyKeyLayout(page, KeyLayout::Wep);
    refreshKeyLimit(page);
}

void WirelessPage::AuthenticationTypeCobChange()
{
    Ui::WirelessPage& page = wirelessForm();
    if (isWpaAuthentication(page)) {
        refill(page.WepEncryptCob, WpaEncryptions, 0);
        applyKeyLayout(page, KeyLayout::Wpa);
    } else {
        refill(page.WepEncryptCob, WepEncryptions, WepEncryptionIndex);
        applyKeyLayout(page, KeyLayout::Wep);
    }
    refreshKeyLimit(page);
}

void WirelessPage::WepEncryptCobChange()
{
    Ui::WirelessPage& page = wirelessForm();
    if (isWpaAuthentication(page)) {
        applyKeyLayout(page, KeyLayout::Wpa);
        return;
    }
    const int picked = page.WepEncryptCob->currentIndex();
    if (picked == NoEncryptionIndex) {
        // No encryption goes with open authentication only.
        page.AuthenticationTypeCob->setCurrentIndex(0);
        applyKeyLayout(page, KeyLayout::NoKey);
    } else if (picked == WepEncryptionIndex) {
        applyKeyLayout(page, KeyLayout::Wep);
        refreshKeyLimit(page);
    }
}

void WirelessPage::PasswordModeCobChange()
{
    Ui::WirelessPage& page = wirelessForm();
    if (const std::optional<int> length = wepKeyLength(page.PasswordModeCob->currentIndex()))
        setKeyLimits(page, *length);
}

void WirelessPage::ActiveRadioClick()
{
    Ui::WirelessPage& page = wirelessForm();
    page.GroupBox7->setEnabled(true);
    page.GroupBox2->setEnabled(true);
    if (page.WepEncryptCob->currentText() == QLatin1String("NONE")) {
        setWepControlsEnabled(page, false);
        page.WPAGroup->setEnabled(false);
        return;
    }
    static const QStringList WpaAuthentications{QStringLiteral("WPAPSK"), QStringLiteral("WPA2PSK"),
                                                QStringLiteral("WPANONE")};
    if (WpaAuthentications.contains(page.AuthenticationTypeCob->currentText()))
        setWpaControlsEnabled(page, true);
    else
        setWepControlsEnabled(page, true);
}

// The controls inside keep their own flags, which count again once Active
// enables their group.
void WirelessPage::DisableRadioClick()
{
    Ui::WirelessPage& page = wirelessForm();
    page.GroupBox7->setEnabled(false);
    page.WEPGroup->setEnabled(false);
    page.WPAGroup->setEnabled(false);
}

void WirelessPage::TC_IPRadioClick()
{
    enableLinkHalf(wirelessForm(), true);
}

void WirelessPage::RS232RadioClick()
{
    enableLinkHalf(wirelessForm(), false);
}

void WirelessPage::PortEdtWireKeyPress(QChar& key)
{
    keepDigits(key);
}

void WirelessPage::DeviceIdEdtKeyPress(QChar& key)
{
    keepDigits(key);
}

void WirelessPage::ComIDEditKeyPress(QChar& key)
{
    keepDigits(key);
}

void WirelessPage::BaudRateEditKeyPress(QChar& key)
{
    keepDigits(key);
}

} // namespace app
