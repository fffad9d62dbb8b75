/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless address dialog: DHCP or a fixed address, mask and gateway for
// the device's wireless interface, kept in IPconfig.ini (IpConfigFile.h).

#include "dialogs/IpConfigFile.h"

#include <QDialog>
#include <memory>

class QLineEdit;
namespace Ui
{
class TIPconfigFrm;
}

namespace dialogs
{

class TIPconfigFrm : public QDialog
{
    Q_OBJECT

  public:
    explicit TIPconfigFrm(QWidget* parent = nullptr);
    ~TIPconfigFrm() override;

    // The form's handlers. They may throw; the dialog runs each one inside the
    // general error report.
    void FormShow();
    void FormClose();
    void AutoGetIPRadioClick();
    void AssignIPRadioClick();
    void SetIPClick();
    void IPAddressEdtExit();
    void GateWayEdtExit(QLineEdit* edit);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onFocusChanged(QWidget* old, QWidget* now);
    template <typename Handler> void runCheck(Handler&& handler);

    std::unique_ptr<Ui::TIPconfigFrm> ui;
    // Set while a check (and the message it shows) runs; see onFocusChanged.
    bool checkRunning = false;
};

// The "IPConfig" button: a new parentless, non-modal dialog at every call,
// centred on the screen and freed when closed. A dialog that cannot be shown
// is freed without a word.
void openIpConfigDialog();

// Closes every dialog that openIpConfigDialog() opened and that is still open;
// the main window calls it when it closes, since open parentless dialogs
// would keep the program running. Nothing is saved.
void closeAllIpConfigDialogs();

} // namespace dialogs
