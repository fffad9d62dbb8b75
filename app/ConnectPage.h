/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The connection page: the link the device actions use (network or serial),
// its start-up restore, its "connect test" and its "Find…". Handlers keep
// the names of their control and event.

#include "app/ConnectionLink.h"
#include "app/Settings.h"

#include <QWidget>
#include <memory>

class QChar;
namespace dialogs
{
struct SearchHit;
}
namespace Ui
{
class ConnectPage;
}

namespace app
{

class HandlerWiring;
class SerialPortPicker;
class PageActions;

class ConnectPage : public QWidget, public ConnectionLink
{
    Q_OBJECT

  public:
    ConnectPage(const AppSettings& settings, PageActions& link, QWidget* parent = nullptr);
    ~ConnectPage() override;

    // The "Port:" list and status line.
    SerialPortPicker& serialPortPicker() const { return *serialPorts_; }

    // ---- The link (DeviceLink.cpp) -------------------------------------------
    bool serialLinkChosen() const override;
    void OpenDeviceLink(LinkKind kind) override;
    SettingValues ConnectPageLinkSettings() const override;
    QString connectPageHistoryDevice() const override;
    QString deviceAddressText() const override;

    // ---- Start-up restore, in the steps the window interleaves with the
    // modem page's (ConnectPage.cpp) ------------------------------------------
    void prepareConnectPage();
    void restoreConnectFields();
    void restoreLinkKind();
    void settleConnectPage();

    // ---- Handlers (ConnectPage.cpp) ------------------------------------------
    void RadioButton1Click();
    void RadioButton2Click();
    void EDTPortKeyPress(QChar& key);
    // "Find…" (FindDevicesAction.cpp): search for devices, use the one picked.
    void FindDevicesClick();
    void useFoundDevice(const dialogs::SearchHit& hit);

    // ---- Connection test (ConnectTest.cpp) -----------------------------------
    void BitBtn3Click();

  private:
    void wireConnectPage();
    void wireConnectTest();
    void applyButtonPictures();
    void enableLinkFields(bool network);

    std::unique_ptr<Ui::ConnectPage> ui;
    const AppSettings& settings_;
    PageActions& link_;
    HandlerWiring* wiring_;                   // owned by the page
    SerialPortPicker* serialPorts_ = nullptr; // owned by the page
};

} // namespace app
