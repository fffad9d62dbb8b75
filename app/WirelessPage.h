/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless page (its tab is hidden): the wireless network, its keys and
// the page's own link, and "Set", which writes them over that link. The
// controls are built the first time the page is shown, or when a handler or
// test needs them. Handlers keep the names of their control and event.

#include "app/Settings.h"
#include "app/WepKeyRecords.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QChar;
namespace Ui
{
class WirelessPage;
}

namespace app
{

class HandlerWiring;
class PageActions;

class WirelessPage : public QWidget
{
    Q_OBJECT

  public:
    WirelessPage(const AppSettings& settings, PageActions& link, QWidget* parent = nullptr);
    ~WirelessPage() override;

    // The page's controls, built on first use.
    Ui::WirelessPage& wirelessForm();

    // Per-key records of the wireless keys, kept for the page's life.
    WepKeyRecords& keyRecords() { return keyRecords_; }

    // Entries of the form "p<key>=<format>" (filled by CollectKeyProblems).
    QStringList KeyProblems;

    // ---- Interplay (WirelessPage.cpp) ----------------------------------------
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

    // ---- Key rules (WirelessKeys.cpp) ----------------------------------------
    void WepPasswordEdt1Exit();
    void WepPasswordEdt2Exit();
    void WepPasswordEdt3Exit();
    void WepPasswordEdt4Exit();
    void WAPpasswordEditExit();
    // True means "stop": the default key is too short and the user was told.
    bool CheckWepKeyLengths();
    void CollectKeyProblems();

    // ---- Apply (WirelessApply.cpp) -------------------------------------------
    void SetBitBClick();
    void IPoptionsBitBClick();

  protected:
    // Most starts never need the page: it is built the first time it shows.
    void showEvent(QShowEvent* event) override;

  private:
    void buildWirelessPage();
    void applyWirelessPictures();
    void wireWirelessPage();

    // Built before any of the page's handlers can run: they answer its
    // controls, so they use it as it stands.
    std::unique_ptr<Ui::WirelessPage> wirelessUi_;
    const AppSettings& settings_;
    PageActions& link_;
    HandlerWiring* wiring_; // owned by the page
    WepKeyRecords keyRecords_;
};

} // namespace app
