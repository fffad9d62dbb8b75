/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The main window: three pages (modem, connection, wireless) and the device
// actions behind their buttons. Handlers keep the names of their control and
// event; each page's handlers live in a .cpp of their own.

#include "app/DeviceAction.h"
#include "app/Settings.h"
#include "link/LinkSession.h"
#include "link/WorkerLinkCallRunner.h"
#include "profile/DeviceValue.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class AboutQuillon;
class BatchProgressStrip;
class SerialPortPicker;
class WindowHistory;
class QAbstractButton;
class QCloseEvent;
class QChar;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
struct OptionReadBack;

namespace Ui
{
class LinksetMain;
class WirelessPage;
} // namespace Ui

struct SearchHit;

class TLinkset : public QWidget
{
    Q_OBJECT

  public:
    explicit TLinkset(const AppSettingsPaths& paths, QWidget* parent = nullptr);
    ~TLinkset() override;

    // The generated form, for the handlers and for tests that look at it as a
    // whole; single controls are easiest found with findChild by name.
    Ui::LinksetMain& form() const { return *ui; }
    // The wireless page's controls, built on first use (the page is built
    // the first time it is shown, or when a handler or test needs it).
    Ui::WirelessPage& wirelessForm();
    const AppSettingsPaths& settingsPaths() const { return paths_; }
    // The connection page's "Port:" list and status line.
    SerialPortPicker& serialPortPicker() const { return *serialPorts_; }

    // Entries of the form "p<key>=<format>" (filled by CollectKeyProblems).
    QStringList KeyProblems;

    // ---- Settings file (Settings.cpp) ----------------------------------
    QString ReadSetting(const QString& key) const;
    void WriteSetting(const QString& key, const QString& value) const;
    // For secrets such as "ModemPassword": stored protected, read back clear;
    // a value an older file holds in the clear is still read.
    QString ReadProtectedSetting(const QString& key) const;
    // As ReadProtectedSetting, but no value when a protected text cannot be
    // turned back (missing or damaged key, damaged text).
    std::optional<QString> TryReadProtectedSetting(const QString& key) const;
    void WriteProtectedSetting(const QString& key, const QString& clearValue) const;
    void SaveNetLinkSettings(const QString& address, const QString& port) const;
    void SaveComLinkSettings(const QString& deviceNumber, const QString& comPort,
                             const QString& baudRate) const;
    // An action's settings in one atomic write: the file comes out as the
    // single writes in turn would leave it, but all of them land or none.
    void WriteSettings(const SettingValues& values) const;
    // The stored form of a secret, for WriteSettings.
    QString ProtectSetting(const QString& clearValue) const;
    static SettingValues NetLinkSettings(const QString& address, const QString& port);
    static SettingValues ComLinkSettings(const QString& deviceNumber, const QString& comPort,
                                         const QString& baudRate);

    // ---- Start-up and window (LinksetMain.cpp) ------------------------------
    void FormCreate();
    void FormShow();
    void BitBtn2Click();
    // F1: "About Quillon" (one at a time; F1 again brings it forward).
    void showAbout();

    // ---- Device link control and option exchange (DeviceLink.cpp) --------
    // The connection page's link: the window-side preparation (ARP flush or
    // agent kill), then the open; DeviceHandle is 0 when it failed.
    enum class LinkKind { Net, Com };
    void OpenDeviceLink(LinkKind kind);
    // The connection page's link settings as they stand. Read before the
    // link is opened: the window takes input while the action waits for the
    // device, and what is saved is what the link was opened with.
    SettingValues ConnectPageLinkSettings() const;
    // "COMDevice" with the port chosen in the "Port:" list, when it differs
    // from the saved one; nothing otherwise.
    SettingValues SerialPortChoiceSetting() const;
    bool KillProcessByName(const QString& name);
    bool FlushArpCache(QWidget* window);
    QString ReadOption(const QString& key);
    // `history`, when given, keeps each value the batch replaces before it
    // is written.
    int ApplyOptionList(const QStringList& list, WindowHistory* history = nullptr);
    // The history of applies to the device the connection page names.
    QString connectPageHistoryDevice() const;

    // True from a start-up whose saved modem password could not be read
    // until the user edits the password field: until then "&Set" would send
    // an empty password and wipe the device's.
    bool savedPasswordUnreadable() const { return savedPasswordUnreadable_; }
    // The password field now holds a value the user stands behind (typed,
    // cleared on purpose, or taken from the device).
    void passwordTyped() { savedPasswordUnreadable_ = false; }

    // True while a device action (connection test, modem or wireless apply)
    // runs; its buttons are unavailable meanwhile.
    bool deviceActionRunning() const { return deviceActions_.running(); }

    // ---- Connection page (ConnectPage.cpp) ------------------------------------
    void RadioButton1Click();
    void RadioButton2Click();
    void EDTPortKeyPress(QChar& key);
    // "Find…" (FindDevicesAction.cpp): search for devices, use the one picked.
    void FindDevicesClick();
    void useFoundDevice(const SearchHit& hit);

    // ---- Connection test (ConnectTest.cpp) ----------------------------------
    void BitBtn3Click();

    // ---- Modem page (ModemPage.cpp) -------------------------------------------
    void CMBModemChange();
    void RadioButton3Click();
    void RadioButton4Click();
    void CBAuthServerClick();
    void EdtRedialCountKeyPress(QChar& key);
    void EDTAutoUPTKeyPress(QChar& key);
    void CMBModemKeyPress(QChar& key);
    void EdtRedialTimeIntervalChange();
    void EdtRedialCountChange();

    // ---- Modem apply (ModemApply.cpp) -----------------------------------------
    void BitBtn1Click();

    // ---- Compare with the device (ModemCompare.cpp) ---------------------------
    void CompareBitBtnClick();

    // ---- What each "&Set" replaced (ModemHistory.cpp) ------------------------
    void HistoryBitBtnClick();

    // ---- Wireless page (WirelessPage.cpp) ---------------------------------------
    void WirelessModelCobChange();
    void AuthenticationTypeCobChange();
    void WepEncryptCobChange();
    void PasswordModeCobChange();
    void ActiveRadioClick();
    void DisableRadioClick();
    void TC_IPRadioClick();
    void RS232RadioClick();
    void PortEdtWireKeyPress(QChar& key);
    void DeviceIdEdtKeyPress(QChar& key);
    void ComIDEditKeyPress(QChar& key);
    void BaudRateEditKeyPress(QChar& key);

    // ---- Wireless key rules (WirelessKeys.cpp) --------------------------------
    void WepPasswordEdt1Exit();
    void WepPasswordEdt2Exit();
    void WepPasswordEdt3Exit();
    void WepPasswordEdt4Exit();
    void WAPpasswordEditExit();
    // True means "stop": the default key is too short and the user was told.
    bool CheckWepKeyLengths();
    void CollectKeyProblems();

    // ---- Wireless apply (WirelessApply.cpp) -----------------------------------
    void SetBitBClick();
    void IPoptionsBitBClick();

  protected:
    void showEvent(QShowEvent* event) override;
    // Puts off closing while a device action runs, so the action can enable
    // the device again and close its link first.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using Handler = void (TLinkset::*)();
    using KeyFilter = void (TLinkset::*)(QChar& key);

    // Runs the handler inside the general error report whenever the signal
    // fires, so that no exception ever reaches the event loop.
    template <typename Sender, typename Signal>
    void connectHandler(Sender* sender, Signal signal, Handler handler);
    void runHandler(Handler handler);
    // For handlers that run only when their radio button becomes selected.
    void connectSelected(QAbstractButton* button, Handler handler);
    // For the buttons of device actions: a click while another device action
    // runs starts nothing.
    void connectDeviceAction(QAbstractButton* button, Handler handler);
    void setDeviceActionRunning(bool running);

    // The apply actions' start once they asked for a link: without one the
    // user is told and nothing is returned; with one the device is disabled
    // for the batch, and the session enables it again when it ends.
    std::unique_ptr<LinkSession> disableDeviceForBatch();

    // The compare's dialog over what the device gave, and its "Use device
    // values": the page's fields from the device, its interplay run after.
    void showComparison(const DeviceValues& device, const OptionReadBack& readBack);
    void useDeviceValues(const DeviceValues& device);
    // "Put these values back": as useDeviceValues, each field it changed
    // tinted until the user edits it.
    void putHistoryValuesBack(const DeviceValues& before);

    // Which entry of a batch is being written; cleared when the action ends.
    void showBatchProgress(int position, int total, const QString& key);
    void endBatchProgress();

    // A key filter sees each typed character of the widget and drops it by
    // setting it to the null character. Keys without a character pass.
    void installKeyFilter(QWidget* widget, KeyFilter filter);
    // Runs when the focus leaves the widget for another control of this
    // window; not when the window itself loses the focus (a message box), and
    // never while another leave-field handler is still running.
    void installExitHandler(QWidget* widget, Handler handler);
    bool filterKey(QObject* watched, QKeyEvent* event);
    void handleFocusOut(QObject* watched, QFocusEvent* event);

    // One wiring function per page file, each next to its handlers.
    void wireWindowKeys();
    void wireConnectPage();
    void wireConnectTest();
    void wireModemPage();
    void wireModemApply();
    void wireModemCompare();
    void wireModemHistory();
    void buildWirelessPage();
    void applyWirelessPictures();
    void wireWirelessPage();
    void wireWirelessKeys();
    void wireWirelessApply();

    // The start-up restore, page by page (FormCreate runs them in order).
    void prepareModemPage();
    void prepareConnectPage();
    void restoreConnectFields();
    void restoreModemPage();
    // Tells the user once, after the window is shown, that the saved
    // password must be typed again.
    void warnAboutUnreadablePassword();
    void restoreLinkKind();
    void settleConnectPage();
    void settleModemPage();

    void enableLinkFields(bool network);
    void showServerFields(bool byAddress);

    void applyWindowFrame();
    void applyFonts();
    void applyButtonPictures();
    void setFieldColours(bool editable);
    void checkUpperLimit(QLineEdit* field, int limit, const QString& message);

    std::unique_ptr<Ui::LinksetMain> ui;
    std::unique_ptr<Ui::WirelessPage> wirelessUi_;
    AppSettingsPaths paths_;
    QHash<QObject*, KeyFilter> keyFilters_;
    QHash<QObject*, Handler> exitHandlers_;
    bool leaveCheckRunning_ = false;
    DeviceActionGate deviceActions_;
    // Where the device actions' library calls wait; one worker for the
    // window's life, so calls of one action never overlap.
    WorkerLinkCallRunner linkCalls_;
    bool closeWhenIdle_ = false;
    bool savedPasswordUnreadable_ = false;
    bool passwordWarningShown_ = false;
    BatchProgressStrip* batchProgress_ = nullptr; // owned by the window
    SerialPortPicker* serialPorts_ = nullptr;     // owned by the connection page
    QPointer<AboutQuillon> about_;                // deletes itself when closed
};

// The one main window of the program; set while it exists.
extern TLinkset* Linkset;

// Per-key records of the wireless keys, kept for the whole run. The type is
// the key type text of the format under which the key last passed its length
// rule, the text is the key edit's text when it was last left, and the mode
// is the format recorded then (4 = none recorded yet).
extern QString WepKeyType1, WepKeyType2, WepKeyType3, WepKeyType4;
extern QString WepKeyText1, WepKeyText2, WepKeyText3, WepKeyText4;
extern int WepKeyMode1, WepKeyMode2, WepKeyMode3, WepKeyMode4;

template <typename Sender, typename Signal>
void TLinkset::connectHandler(Sender* sender, Signal signal, Handler handler)
{
    connect(sender, signal, this, [this, handler] { runHandler(handler); });
}
