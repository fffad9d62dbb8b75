// SPDX-License-Identifier: GPL-3.0-or-later
// The modem page: its start-up restore and its interplay: which fields show
// or hide, which are usable, which keys the fields take, and the two upper
// limits checked while typing.

#include "app/ModemPage.h"

#include "app/AccessPointChooser.h"
#include "app/AccessibleNames.h"
#include "app/ButtonIcons.h"
#include "app/HandlerWiring.h"
#include "app/KeyInput.h"
#include "app/ModemPageFields.h"
#include "app/WidgetFlags.h"
#include "ui_ModemPage.h"

#include "platform/Errors.h"
#include "platform/IntConversion.h"
#include "platform/MessageBoxes.h"
#include "profile/ModemChecks.h"
#include "profile/ModemFieldsFromSettings.h"
#include "profile/ModemKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <functional>

using namespace profile;

namespace app
{

namespace
{

// Reports every key press that edits a field, also one that leaves its text
// as it was (Backspace in an empty field): clearing the field on purpose is
// how a user asks for an empty password.
class EditingKeyWatch : public QObject
{
  public:
    EditingKeyWatch(QObject* parent, std::function<void()> onEdit)
        : QObject(parent), onEdit_(std::move(onEdit))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && editsText(*static_cast<QKeyEvent*>(event)))
            onEdit_();
        return QObject::eventFilter(watched, event);
    }

  private:
    static bool editsText(const QKeyEvent& key)
    {
        if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
            key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut))
            return true;
        const QString text = key.text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

    std::function<void()> onEdit_;
};

void keepDigitsAndBackspace(QChar& key)
{
    if (key != Backspace && !isAsciiDigit(key))
        key = QChar();
}

} // namespace

ModemPage::ModemPage(const AppSettings& settings, PageActions& link, ConnectionLink& connection,
                     QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ModemPage>()), settings_(settings), link_(link),
      connection_(connection), wiring_(new HandlerWiring(this))
{
    ui->setupUi(this);
    // Before any field moves into a row of its own (beside a button).
    nameFieldsAfterTheirLabels(this);
    nameGroupsAfterTheirTitles(this);
    applyButtonPictures();
    wireModemPage();
    wireModemApply();
    wireModemCompare();
    wireModemHistory();
}

ModemPage::~ModemPage() = default;

QAbstractButton* ModemPage::closeButton() const
{
    return ui->BitBtn2;
}

void ModemPage::setActionFont(const QFont& font)
{
    ui->BitBtn1->setFont(font);
    ui->CompareBitBtn->setFont(font);
    ui->HistoryBitBtn->setFont(font);
    ui->BitBtn2->setFont(font);
}

void ModemPage::applyButtonPictures()
{
    const QStyle* look = style();
    ui->BitBtn1->setIcon(
        buttonIcon(look, QStyle::SP_DialogApplyButton, QStringLiteral("standardbutton-apply")));
    ui->CompareBitBtn->setIcon(
        buttonIcon(look, QStyle::SP_FileDialogContentsView, QStringLiteral("filecontents")));
    ui->HistoryBitBtn->setIcon(
        buttonIcon(look, QStyle::SP_FileDialogDetailedView, QStringLiteral("viewdetailed")));
    ui->BitBtn2->setIcon(
        buttonIcon(look, QStyle::SP_DialogCloseButton, QStringLiteral("standardbutton-close")));
}

void ModemPage::wireModemPage()
{
    wiring_->connectHandler(ui->CMBModem, &QComboBox::activated, [this] { CMBModemChange(); });
    wiring_->connectHandler(ui->RadioButton3, &QRadioButton::toggled,
                            [this] { RadioButton3Click(); });
    wiring_->connectHandler(ui->RadioButton4, &QRadioButton::toggled,
                            [this] { RadioButton4Click(); });
    wiring_->connectHandler(ui->CBAuthServer, &QCheckBox::toggled, [this] { CBAuthServerClick(); });
    wiring_->connectHandler(ui->EdtRedialTimeInterval, &QLineEdit::textChanged,
                            [this] { EdtRedialTimeIntervalChange(); });
    wiring_->connectHandler(ui->EdtRedialCount, &QLineEdit::textChanged,
                            [this] { EdtRedialCountChange(); });

    for (QWidget* field : {ui->EdtRedialTimeInterval, ui->EdtRedialCount})
        wiring_->installKeyFilter(field, [this](QChar& key) { EdtRedialCountKeyPress(key); });
    for (QWidget* field : {ui->EDTAutoUPT, ui->Edit2, ui->Edit3})
        wiring_->installKeyFilter(field, [this](QChar& key) { EDTAutoUPTKeyPress(key); });
    for (QWidget* list : {ui->CMBModem, ui->CMBConnect, ui->CMBKeep, ui->CMDChcekM})
        wiring_->installKeyFilter(list, [this](QChar& key) { CMBModemKeyPress(key); });
    installAccessPointChooser({ui->APNEdit, ui->EDTUserName, ui->EDTpsw, ui->EDTNum,
                               settings_.paths().optionsFile, [this] { passwordTyped(); }});

    connect(ui->EDTpsw, &QLineEdit::textEdited, this, [this] { passwordTyped(); });
    ui->EDTpsw->installEventFilter(new EditingKeyWatch(ui->EDTpsw, [this] { passwordTyped(); }));
}

void ModemPage::windowShown()
{
    // After the window is up, so the warning has a window to stand over.
    if (savedPasswordUnreadable_ && !passwordWarningShown_)
        QTimer::singleShot(0, this, [this] {
            HandlerWiring::runHandler([this] { warnAboutUnreadablePassword(); });
        });
}

void ModemPage::warnAboutUnreadablePassword()
{
    if (!savedPasswordUnreadable_ || passwordWarningShown_)
        return;
    passwordWarningShown_ = true;
    platform::showMessage(unreadablePasswordWarning());
}

void ModemPage::CMBModemChange()
{
    if (ui->CMBModem->currentIndex() == 0) {
        ui->Label21->show();
        ui->APNEdit->show();
    }
}

void ModemPage::prepareModemPage()
{
    if (!ui->RadioButton3->isChecked())
        return;
    ui->AuthServerIPEdt->setEnabled(true);
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->DNSIPEdit), static_cast<QWidget*>(ui->Label23),
          static_cast<QWidget*>(ui->URLEdit), static_cast<QWidget*>(ui->Label22)})
        hidden->hide();
}

void ModemPage::restoreModemPage()
{
    const ModemFields designed = readAllModemFields(*ui);
    const ModemRestore restored = modemFieldsFromSettings(
        designed,
        {[this](const QString& key) { return settings_.ReadSetting(key); },
         [this](const QString& key) { return settings_.TryReadProtectedSetting(key); }},
        RedialNumbers::MustBeNumbers);
    {
        // The limit checks run on typing; here a stored value that is not a
        // number has to end the restore, which an error reported from inside
        // the signal could not do: the restore stops at it instead.
        const QSignalBlocker quietInterval(ui->EdtRedialTimeInterval);
        const QSignalBlocker quietCount(ui->EdtRedialCount);
        showModemFields(*ui, designed, restored.fields);
    }
    savedPasswordUnreadable_ = restored.secretUnreadable;
    if (restored.stop)
        throw platform::AppError(restored.stop->message);
}

void ModemPage::settleModemPage()
{
    RadioButton3Click();
    RadioButton4Click();
    CBAuthServerClick();
}

void ModemPage::RadioButton3Click()
{
    if (ui->RadioButton3->isChecked())
        showServerFields(true);
}

void ModemPage::RadioButton4Click()
{
    if (ui->RadioButton4->isChecked())
        showServerFields(false);
}

// The server is given by its address, or by DNS and URL: the other kind's
// fields hide. The chosen fields show first, so a focused field that hides
// hands the focus to a visible one.
void ModemPage::showServerFields(bool byAddress)
{
    const std::initializer_list<QWidget*> address{ui->Label19, ui->AuthServerIPEdt};
    const std::initializer_list<QWidget*> dns{ui->Label23, ui->Label22, ui->DNSIPEdit, ui->URLEdit};
    for (QWidget* field : byAddress ? address : dns)
        field->show();
    for (QWidget* field : byAddress ? dns : address)
        field->hide();
}

void ModemPage::CBAuthServerClick()
{
    const bool useServer = ui->CBAuthServer->isChecked();
    ui->GBAuthServer->setEnabled(useServer);
    ui->RadioButton3->setEnabled(useServer);
    ui->RadioButton4->setEnabled(useServer);
    setFieldColours(enabledByOwnFlag(ui->GBAuthServer));
}

void ModemPage::setFieldColours(bool editable)
{
    const QPalette standard = QGuiApplication::palette();
    const QColor colour = standard.color(editable ? QPalette::Base : QPalette::Button);
    for (QWidget* field :
         {static_cast<QWidget*>(ui->CMBKeep), static_cast<QWidget*>(ui->EDTAutoUPT),
          static_cast<QWidget*>(ui->CMDChcekM), static_cast<QWidget*>(ui->Edit2),
          static_cast<QWidget*>(ui->Edit3), static_cast<QWidget*>(ui->URLEdit),
          static_cast<QWidget*>(ui->AuthServerIPEdt), static_cast<QWidget*>(ui->DNSIPEdit)}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, colour);
        field->setPalette(palette);
    }
}

void ModemPage::EdtRedialCountKeyPress(QChar& key)
{
    keepDigitsAndBackspace(key);
}

void ModemPage::EDTAutoUPTKeyPress(QChar& key)
{
    keepDigitsAndBackspace(key);
}

void ModemPage::CMBModemKeyPress(QChar& key)
{
    // Items are picked from the list only, never by typing their first letter.
    key = QChar();
}

void ModemPage::EdtRedialTimeIntervalChange()
{
    checkUpperLimit(
        ui->EdtRedialTimeInterval, modemKeyRow(ModemKey::RedialInterval).high,
        QCoreApplication::translate("ModemPage", "RedialTimeInterval not can exceed 60 minute"));
}

void ModemPage::EdtRedialCountChange()
{
    checkUpperLimit(ui->EdtRedialCount, modemKeyRow(ModemKey::RedialCount).high,
                    QCoreApplication::translate("ModemPage", "RedialCount not can exceed 10 "));
}

void ModemPage::checkUpperLimit(QLineEdit* field, int limit, const QString& message)
{
    const QString text = field->text();
    if (text.isEmpty() || platform::toInt(text) <= limit)
        return;
    // Start-up fills the field before the window is shown: the stored value
    // stays as it is, and there is no window yet to show a message over or
    // to give the focus to. The apply checks the value before it is used.
    if (!window()->isVisible())
        return;
    platform::showPlain(message);
    field->setFocus();
    field->selectAll();
}

} // namespace app
