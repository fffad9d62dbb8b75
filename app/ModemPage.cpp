// SPDX-License-Identifier: GPL-3.0-or-later
// The modem page: its start-up restore and its interplay: which fields show
// or hide, which are usable, which keys the fields take, and the two upper
// limits checked while typing.

#include "app/AccessPointChooser.h"
#include "app/KeyInput.h"
#include "app/LinksetMain.h"
#include "app/ModemPageFields.h"
#include "app/WidgetFlags.h"
#include "ui_LinksetMain.h"

#include "platform/Errors.h"
#include "platform/IntConversion.h"
#include "platform/Messages.h"
#include "profile/ModemChecks.h"
#include "profile/ModemFieldsFromSettings.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <functional>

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

void TLinkset::wireModemPage()
{
    connectHandler(ui->CMBModem, &QComboBox::activated, &TLinkset::CMBModemChange);
    connectHandler(ui->RadioButton3, &QRadioButton::toggled, &TLinkset::RadioButton3Click);
    connectHandler(ui->RadioButton4, &QRadioButton::toggled, &TLinkset::RadioButton4Click);
    connectHandler(ui->CBAuthServer, &QCheckBox::toggled, &TLinkset::CBAuthServerClick);
    connectHandler(ui->EdtRedialTimeInterval, &QLineEdit::textChanged,
                   &TLinkset::EdtRedialTimeIntervalChange);
    connectHandler(ui->EdtRedialCount, &QLineEdit::textChanged, &TLinkset::EdtRedialCountChange);

    for (QWidget* field : {ui->EdtRedialTimeInterval, ui->EdtRedialCount})
        installKeyFilter(field, &TLinkset::EdtRedialCountKeyPress);
    for (QWidget* field : {ui->EDTAutoUPT, ui->Edit2, ui->Edit3})
        installKeyFilter(field, &TLinkset::EDTAutoUPTKeyPress);
    for (QWidget* list : {ui->CMBModem, ui->CMBConnect, ui->CMBKeep, ui->CMDChcekM})
        installKeyFilter(list, &TLinkset::CMBModemKeyPress);
    installAccessPointChooser(*this);

    connect(ui->EDTpsw, &QLineEdit::textEdited, this, [this] { passwordTyped(); });
    ui->EDTpsw->installEventFilter(new EditingKeyWatch(ui->EDTpsw, [this] { passwordTyped(); }));
}

void TLinkset::warnAboutUnreadablePassword()
{
    if (!savedPasswordUnreadable_ || passwordWarningShown_)
        return;
    passwordWarningShown_ = true;
    platform::showMessage(unreadablePasswordWarning());
}

void TLinkset::CMBModemChange()
{
    if (ui->CMBModem->currentIndex() == 0) {
        ui->Label21->show();
        ui->APNEdit->show();
    }
}

void TLinkset::prepareModemPage()
{
    if (!ui->RadioButton3->isChecked())
        return;
    ui->AuthServerIPEdt->setEnabled(true);
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->DNSIPEdit), static_cast<QWidget*>(ui->Label23),
          static_cast<QWidget*>(ui->URLEdit), static_cast<QWidget*>(ui->Label22)})
        hidden->hide();
}

void TLinkset::restoreModemPage()
{
    const ModemFields designed = readAllModemFields(*ui);
    const ModemRestore restored = modemFieldsFromSettings(
        designed,
        {[this](const QString& key) { return ReadSetting(key); },
         [this](const QString& key) { return TryReadProtectedSetting(key); }},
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

void TLinkset::settleModemPage()
{
    RadioButton3Click();
    RadioButton4Click();
    CBAuthServerClick();
}

void TLinkset::RadioButton3Click()
{
    if (ui->RadioButton3->isChecked())
        showServerFields(true);
}

void TLinkset::RadioButton4Click()
{
    if (ui->RadioButton4->isChecked())
        showServerFields(false);
}

// The server is given by its address, or by DNS and URL: the other kind's
// fields hide. The chosen fields show first, so a focused field that hides
// hands the focus to a visible one.
void TLinkset::showServerFields(bool byAddress)
{
    const std::initializer_list<QWidget*> address{ui->Label19, ui->AuthServerIPEdt};
    const std::initializer_list<QWidget*> dns{ui->Label23, ui->Label22, ui->DNSIPEdit, ui->URLEdit};
    for (QWidget* field : byAddress ? address : dns)
        field->show();
    for (QWidget* field : byAddress ? dns : address)
        field->hide();
}

void TLinkset::CBAuthServerClick()
{
    const bool useServer = ui->CBAuthServer->isChecked();
    ui->GBAuthServer->setEnabled(useServer);
    ui->RadioButton3->setEnabled(useServer);
    ui->RadioButton4->setEnabled(useServer);
    setFieldColours(enabledByOwnFlag(ui->GBAuthServer));
}

void TLinkset::setFieldColours(bool editable)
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

void TLinkset::EdtRedialCountKeyPress(QChar& key)
{
    keepDigitsAndBackspace(key);
}

void TLinkset::EDTAutoUPTKeyPress(QChar& key)
{
    keepDigitsAndBackspace(key);
}

void TLinkset::CMBModemKeyPress(QChar& key)
{
    // Items are picked from the list only, never by typing their first letter.
    key = QChar();
}

void TLinkset::EdtRedialTimeIntervalChange()
{
    checkUpperLimit(ui->EdtRedialTimeInterval, 60,
                    QStringLiteral("RedialTimeInterval not can exceed 60 minute"));
}

void TLinkset::EdtRedialCountChange()
{
    checkUpperLimit(ui->EdtRedialCount, 10, QStringLiteral("RedialCount not can exceed 10 "));
}

void TLinkset::checkUpperLimit(QLineEdit* field, int limit, const QString& message)
{
    const QString text = field->text();
    if (text.isEmpty() || platform::toInt(text) <= limit)
        return;
    // Start-up fills the field before the window is shown: the stored value
    // stays as it is, and there is no window yet to show a message over or
    // to give the focus to. The apply checks the value before it is used.
    if (!isVisible())
        return;
    platform::showPlain(message);
    field->setFocus();
    field->selectAll();
}
