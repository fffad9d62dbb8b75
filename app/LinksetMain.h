/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The main window: the frame around three pages (modem, connection,
// wireless), the tabs, the one-device-action-at-a-time gate, the close that
// waits for an action, and the About box. Each page is a widget of its own
// that owns its restore, its interplay and its actions.

#include "app/DeviceAction.h"
#include "app/PageActions.h"
#include "app/Settings.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace dialogs
{
class AboutQuillon;
}
class QCloseEvent;
class QShortcut;
namespace Ui
{
class LinksetMain;
} // namespace Ui

namespace app
{

class BatchProgressStrip;
class ConnectPage;
class FieldInputGuard;
class HandlerWiring;
class ModemPage;
class WirelessPage;

class TLinkset : public QWidget
{
    Q_OBJECT

  public:
    explicit TLinkset(const AppSettingsPaths& paths, QWidget* parent = nullptr);
    ~TLinkset() override;

    ModemPage& modemPage() const { return *modemPage_; }
    ConnectPage& connectPage() const { return *connectPage_; }
    WirelessPage& wirelessPage() const { return *wirelessPage_; }
    const AppSettings& settings() const { return settings_; }

    void FormCreate();
    void FormShow();
    void BitBtn2Click();
    // F1: "About Quillon" (one at a time; F1 again brings it forward).
    void showAbout();

    // True while a device action (connection test, modem or wireless apply)
    // runs; its buttons are unavailable meanwhile.
    bool deviceActionRunning() const { return deviceActions_.running(); }

  protected:
    void showEvent(QShowEvent* event) override;
    // Puts off closing while a device action runs, so the action can enable
    // the device again and close its link first.
    void closeEvent(QCloseEvent* event) override;

  private:
    void addPages();
    void addOutcomeLine();
    void wireWindowKeys();
    void applyWindowFrame();
    void applyFonts();
    void deviceActionRunningChanged(bool running);

    std::unique_ptr<Ui::LinksetMain> ui;
    AppSettings settings_;
    DeviceActionGate deviceActions_;
    PageActions link_{deviceActions_};
    HandlerWiring* wiring_;                       // owned by the window
    ModemPage* modemPage_ = nullptr;              // owned by the tabs
    ConnectPage* connectPage_ = nullptr;          // owned by the tabs
    WirelessPage* wirelessPage_ = nullptr;        // owned by the tabs
    BatchProgressStrip* batchProgress_ = nullptr; // owned by the window
    FieldInputGuard* fieldGuard_ = nullptr;       // owned by the window
    QShortcut* stopKey_ = nullptr;                // owned by the window
    bool closeWhenIdle_ = false;
    QPointer<dialogs::AboutQuillon> about_; // deletes itself when closed
};

// The one main window of the program; set while it exists.
extern TLinkset* Linkset;

} // namespace app
