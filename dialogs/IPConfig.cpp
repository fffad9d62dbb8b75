// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/IPConfig.h"

#include "ui_IPConfig.h"

#include "common/PubFunction.h"
#include "dialogs/AddressDefaults.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>

using namespace common;

namespace dialogs
{

template <typename Handler> void TIPconfigFrm::runCheck(Handler&& handler)
{
    if (checkRunning)
        return;
    const QScopedValueRollback<bool> running(checkRunning, true);
    platform::reportErrors(std::forward<Handler>(handler));
}

TIPconfigFrm::TIPconfigFrm(QWidget* parent) : QDialog(parent), ui(new Ui::TIPconfigFrm)
{
    ui->setupUi(this);
    // Also on accept() and Escape, which close without a close event.
    setAttribute(Qt::WA_DeleteOnClose);

    connect(ui->AutoGetIPRadio, &QRadioButton::toggled, this,
            [this] { platform::reportErrors([this] { AutoGetIPRadioClick(); }); });
    connect(ui->AssignIPRadio, &QRadioButton::toggled, this,
            [this] { platform::reportErrors([this] { AssignIPRadioClick(); }); });
    // OK checks the edits and so moves the focus, which must not start exit checks.
    connect(ui->SetIP, &QPushButton::clicked, this, [this] { runCheck([this] { SetIPClick(); }); });
    connect(qApp, &QApplication::focusChanged, this, &TIPconfigFrm::onFocusChanged);
}

TIPconfigFrm::~TIPconfigFrm()
{
    // Deleting the controls moves the focus; the form must not hear of it.
    disconnect(qApp, nullptr, this, nullptr);
}

void TIPconfigFrm::FormShow()
{
    QString address, mask, gateway, choice;
    LoadIpConfig(address, mask, gateway, choice);
    if (choice == QLatin1String("1")) {
        ui->AssignIPRadio->setChecked(true);
        ui->IPAddressEdt->setText(address);
        ui->SubnetMaskEdt->setText(mask);
        ui->GateWayEdt->setText(gateway);
    } else if (choice == QLatin1String("0")) {
        ui->AutoGetIPRadio->setChecked(true);
    }
}

void TIPconfigFrm::FormClose()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void TIPconfigFrm::AutoGetIPRadioClick()
{
    ui->AssignIPGroup->setEnabled(!ui->AutoGetIPRadio->isChecked());
}

void TIPconfigFrm::AssignIPRadioClick()
{
    ui->AssignIPGroup->setEnabled(ui->AssignIPRadio->isChecked());
}

void TIPconfigFrm::SetIPClick()
{
    if (ui->AutoGetIPRadio->isChecked()) {
        SaveDhcpChoice();
    } else {
        // A fixed address is stored only once all three texts are addresses:
        // the exit checks alone let an edit that was never left be stored
        // blank, and the wireless apply would send it as the chosen address.
        for (QLineEdit* edit : {ui->IPAddressEdt, ui->SubnetMaskEdt, ui->GateWayEdt}) {
            if (!CheckIpEdit(edit))
                return;
        }
        SaveStaticAddress(ui->IPAddressEdt->displayText(), ui->SubnetMaskEdt->displayText(),
                          ui->GateWayEdt->displayText());
    }
    close();
}

void TIPconfigFrm::IPAddressEdtExit()
{
    // A raised error ends the handler here; a refused address goes on.
    CheckIpEdit(ui->IPAddressEdt);

    const std::optional<int> firstOctet = firstOctetOf(ui->IPAddressEdt->displayText());
    // An empty first group: the check has already told the user.
    if (!firstOctet)
        return;

    if (ui->SubnetMaskEdt->displayText() == EmptyAddressText) {
        const QString mask = defaultSubnetMask(*firstOctet);
        if (!mask.isEmpty())
            ui->SubnetMaskEdt->setText(mask);
    }
    if (isReservedFirstOctet(*firstOctet)) {
        platform::showWarning(QCoreApplication::translate("IPConfig", "notice"),
                              QCoreApplication::translate(
                                  "IPConfig", "Do not set first octet of address to 255 or 127!"));
        ui->IPAddressEdt->setFocus();
    }
}

void TIPconfigFrm::GateWayEdtExit(QLineEdit* edit)
{
    CheckIpEdit(edit);
}

void TIPconfigFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is not shown anew.
    if (!event->spontaneous())
        platform::reportErrors([this] { FormShow(); });
}

void TIPconfigFrm::closeEvent(QCloseEvent* event)
{
    platform::reportErrors([this] { FormClose(); });
    QDialog::closeEvent(event);
}

// A failed check shows a modal box and moves the focus back to its edit. Both
// move the focus again, so checks run only for focus moves within this dialog
// and never while another check is running: otherwise two bad edits would hand
// the focus and their messages back and forth forever.
void TIPconfigFrm::onFocusChanged(QWidget* old, QWidget* now)
{
    if (checkRunning || !old || !now || now->window() != this)
        return;
    // An edit that was disabled under the focus (DHCP chosen) cannot be corrected.
    if (!old->isEnabled())
        return;
    if (old == ui->IPAddressEdt) {
        runCheck([this] { IPAddressEdtExit(); });
    } else if (old == ui->SubnetMaskEdt || old == ui->GateWayEdt) {
        auto* edit = static_cast<QLineEdit*>(old);
        runCheck([this, edit] { GateWayEdtExit(edit); });
    }
}

namespace
{

QList<QPointer<TIPconfigFrm>>& openDialogs()
{
    static QList<QPointer<TIPconfigFrm>> dialogs;
    dialogs.removeAll(nullptr);
    return dialogs;
}

void centreOnScreen(QWidget* window)
{
    window->adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

void openIpConfigDialog()
{
    try {
        auto dialog = std::make_unique<TIPconfigFrm>();
        centreOnScreen(dialog.get());
        openDialogs().append(dialog.get());
        dialog->show();
        dialog.release();
    } catch (...) {
        // Nothing is reported when the dialog cannot be shown; unique_ptr frees it.
    }
}

void closeAllIpConfigDialogs()
{
    const QList<QPointer<TIPconfigFrm>> dialogs = openDialogs();
    for (const QPointer<TIPconfigFrm>& dialog : dialogs) {
        if (dialog)
            dialog->close();
    }
}

} // namespace dialogs
