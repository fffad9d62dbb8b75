/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The modem page: the modem and authentication-server fields, their
// start-up restore and interplay, and the actions on them ("&Set",
// "Co&mpare…", "H&istory…"). The link those actions use is the connection
// page's, asked for through ConnectionLink. Handlers keep the names of their
// control and event.

#include "app/Settings.h"
#include "profile/DeviceValue.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QChar;
class QLineEdit;
namespace quillon::link
{
struct OptionReadBack;
}
namespace Ui
{
class ModemPage;
}

namespace app
{

class ConnectionLink;
class HandlerWiring;
class PageActions;

class ModemPage : public QWidget
{
    Q_OBJECT

  public:
    ModemPage(const AppSettings& settings, PageActions& link, ConnectionLink& connection,
              QWidget* parent = nullptr);
    ~ModemPage() override;

    // "&Close" stands on this page; the window answers it.
    QAbstractButton* closeButton() const;
    // The action buttons' face, which the window chooses.
    void setActionFont(const QFont& font);

    // True from a start-up whose saved modem password could not be read
    // until the user edits the password field: until then "&Set" would send
    // an empty password and wipe the device's.
    bool savedPasswordUnreadable() const { return savedPasswordUnreadable_; }
    // The password field now holds a value the user stands behind (typed,
    // cleared on purpose, or taken from the device).
    void passwordTyped() { savedPasswordUnreadable_ = false; }
    // Tells the user once, after the window is shown, that the saved
    // password must be typed again.
    void windowShown();

    // ---- Start-up restore, in the steps the window interleaves with the
    // connection page's (ModemPage.cpp) ----------------------------------------
    void prepareModemPage();
    void restoreModemPage();
    void settleModemPage();

    // ---- Handlers (ModemPage.cpp) --------------------------------------------
    void CMBModemChange();
    void RadioButton3Click();
    void RadioButton4Click();
    void CBAuthServerClick();
    void EdtRedialCountKeyPress(QChar& key);
    void EDTAutoUPTKeyPress(QChar& key);
    void CMBModemKeyPress(QChar& key);
    void EdtRedialTimeIntervalChange();
    void EdtRedialCountChange();

    // ---- Modem apply (ModemApply.cpp) ----------------------------------------
    void BitBtn1Click();

    // ---- Compare with the device (ModemCompare.cpp) --------------------------
    void CompareBitBtnClick();

    // ---- What each "&Set" replaced (ModemHistory.cpp) ------------------------
    void HistoryBitBtnClick();

  private:
    void wireModemPage();
    void wireModemApply();
    void wireModemCompare();
    void wireModemHistory();
    void applyButtonPictures();
    void warnAboutUnreadablePassword();

    // The compare's dialog over what the device gave, and its "Use device
    // values": the page's fields from the device, its interplay run after.
    void showComparison(const profile::DeviceValues& device,
                        const quillon::link::OptionReadBack& readBack);
    void useDeviceValues(const profile::DeviceValues& device);
    // "Put these values back": as useDeviceValues, each field it changed
    // tinted until the user edits it.
    void putHistoryValuesBack(const profile::DeviceValues& before);

    void showServerFields(bool byAddress);
    void setFieldColours(bool editable);
    void checkUpperLimit(QLineEdit* field, int limit, const QString& message);

    std::unique_ptr<Ui::ModemPage> ui;
    const AppSettings& settings_;
    PageActions& link_;
    ConnectionLink& connection_;
    HandlerWiring* wiring_; // owned by the page
    bool savedPasswordUnreadable_ = false;
    bool passwordWarningShown_ = false;
};

} // namespace app
