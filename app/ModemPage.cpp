// The modem page's interplay: which fields show or hide, which are usable,
// which keys the fields take, and the two upper limits checked while typing.

#include "app/AccessPointChooser.h"
#include "app/KeyInput.h"
#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

#include "platform/IntConversion.h"
#include "platform/Messages.h"

#include <QGuiApplication>

namespace
{

// A group box's own flag, not the one that its parents' state also decides.
bool ownEnabled(const QWidget* widget)
{
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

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
}

void TLinkset::CMBModemChange()
{
    if (ui->CMBModem->currentIndex() == 0) {
        ui->Label21->show();
        ui->APNEdit->show();
    }
}

void TLinkset::RadioButton3Click()
{
    if (!ui->RadioButton3->isChecked())
        return;
    ui->Label19->show();
    ui->AuthServerIPEdt->show();
    ui->Label22->hide();
    ui->Label23->hide();
    ui->URLEdit->hide();
    ui->DNSIPEdit->hide();
}

void TLinkset::RadioButton4Click()
{
    if (!ui->RadioButton4->isChecked())
        return;
    ui->Label23->show();
    ui->Label22->show();
    ui->DNSIPEdit->show();
    ui->URLEdit->show();
    ui->Label19->hide();
    ui->AuthServerIPEdt->hide();
}

void TLinkset::CBAuthServerClick()
{
    const bool useServer = ui->CBAuthServer->isChecked();
    ui->GBAuthServer->setEnabled(useServer);
    ui->RadioButton3->setEnabled(useServer);
    ui->RadioButton4->setEnabled(useServer);
    setFieldColours(ownEnabled(ui->GBAuthServer));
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
