// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame: its pages in their tabs, its look, the start-up
// restore in the order the pages take it, and the close that waits for a
// device action.

#include "app/LinksetMain.h"

#include "app/BatchProgress.h"
#include "app/ButtonIcons.h"
#include "app/ConnectPage.h"
#include "app/FieldInputGuard.h"
#include "app/HandlerWiring.h"
#include "app/ModemPage.h"
#include "app/PageGuard.h"
#include "app/WindowFont.h"
#include "app/WirelessPage.h"
#include "ui_LinksetMain.h"

#include "dialogs/AboutQuillon.h"
#include "dialogs/IPConfig.h"
#include "history/HistoryRecorder.h"
#include "platform/ErrorReport.h"
#include "platform/SettingsLocation.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

using namespace dialogs;
using namespace profile;

namespace app
{

TLinkset* Linkset = nullptr;

TLinkset::TLinkset(const AppSettingsPaths& paths, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LinksetMain>()), settings_(paths),
      wiring_(new HandlerWiring(this))
{
    Linkset = this;
    // Before the controls exist, so they are made in the window's face
    // rather than laid out once in the default face and again in this one.
    setFont(windowFont());
    buildInFace(font(), [this] {
        ui->setupUi(this);
        addPages();
    });
    applyWindowFrame();
    applyFonts();
    preloadGroupBoxFrame();
    batchProgress_ = new BatchProgressStrip(this);
    ui->formLayout->addWidget(batchProgress_);
    link_.showProgressIn(batchProgress_);
    addOutcomeLine();
    fieldGuard_ = new FieldInputGuard(this, {modemPage_, connectPage_, wirelessPage_});
    keepHiddenPagesAway(ui->PageControl1);
    link_.unavailableWhileActionRuns(modemPage_->closeButton());
    deviceActions_.onRunningChanged = [this](bool running) { deviceActionRunningChanged(running); };

    wiring_->connectHandler(modemPage_->closeButton(), &QAbstractButton::clicked,
                            [this] { BitBtn2Click(); });
    wireWindowKeys();

    // A damaged settings file must not keep the window from opening: the
    // restore stops at the bad value and the window shows what it has.
    platform::reportErrors([this] { FormCreate(); });
}

TLinkset::~TLinkset()
{
    // The last apply's entry is complete in its journal; its fold into the
    // history file is what the window leaves behind.
    waitForHistoryFolds();
    if (Linkset == this)
        Linkset = nullptr;
}

// The pages are made without a parent and put in their tab afterwards, as
// a form's pages are; each names its own fields after their labels.
void TLinkset::addPages()
{
    connectPage_ = new ConnectPage(settings_, link_);
    modemPage_ = new ModemPage(settings_, link_, *connectPage_);
    // The wireless page is built the first time it is shown: its tab is
    // hidden, and most starts never need it.
    wirelessPage_ = new WirelessPage(settings_, link_);
    //: The modem page's tab
    ui->PageControl1->addTab(modemPage_, QCoreApplication::translate("TLinkset", "Modem Config"));
    //: The connection page's tab
    ui->PageControl1->addTab(connectPage_,
                             QCoreApplication::translate("TLinkset", "connect config"));
    //: The wireless page's tab
    ui->PageControl1->addTab(wirelessPage_,
                             QCoreApplication::translate("TLinkset", "WirfiOptions"));
    ui->PageControl1->setCurrentIndex(0);
}

// Below the pages, where the technician looks after a failure: why it
// failed, until the next device action. Hidden while it has nothing to say,
// so the pages keep their size.
void TLinkset::addOutcomeLine()
{
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("ActionOutcome"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // A technician reads the reason out or pastes it into a ticket.
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    line->setContentsMargins(6, 2, 6, 4);
    // As tall as its text; the pages keep the rest.
    line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    line->setAccessibleDescription(tr("Why the last device action failed"));
    line->hide();
    ui->formLayout->addWidget(line);
    link_.showOutcomesIn(line);
}

void TLinkset::applyWindowFrame()
{
    setWindowTitle(QStringLiteral("Quillon"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(WindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TLinkset::applyFonts()
{
    const QFont windowFont = font();
    QFont wirelessFont = windowFont;
    wirelessFont.setPixelSize(13);
    wirelessPage_->setFont(wirelessFont);

    QFont actionFont = windowFont;
    actionFont.setPixelSize(16);
    actionFont.setBold(true);
    modemPage_->setActionFont(actionFont);
}

// Each page restores itself; the steps interleave in this order because a
// damaged value ends the restore where it stands, and the pages restored
// before it keep what they got.
void TLinkset::FormCreate()
{
    modemPage_->prepareModemPage();
    connectPage_->prepareConnectPage();
    connectPage_->restoreConnectFields();
    modemPage_->restoreModemPage();
    connectPage_->restoreLinkKind();
    connectPage_->settleConnectPage();
    modemPage_->settleModemPage();
}

void TLinkset::FormShow()
{
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(wirelessPage_), false);
}

void TLinkset::BitBtn2Click()
{
    close();
}

void TLinkset::wireWindowKeys()
{
    // Ctrl+Q presses "&Close", so it follows the button's rules: while a
    // device action runs the button is unavailable and Ctrl+Q does nothing.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, modemPage_->closeButton(), &QAbstractButton::click);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TLinkset::showAbout);
    // Escape stops a running batch wherever the focus is, as "Stop" does;
    // while none runs it is left to the controls.
    stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey_->setEnabled(false);
    connect(stopKey_, &QShortcut::activated, batchProgress_, &BatchProgressStrip::requestStop);
}

void TLinkset::showAbout()
{
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    // Where this window keeps its settings, which is where the program was
    // told to keep them.
    about_ = new AboutQuillon(
        {QFileInfo(settings_.paths().optionsFile).absolutePath(), platform::historyDirectory()},
        this);
    about_->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal to the program: a device action that runs meanwhile goes on
    // and shows its messages as usual.
    about_->show();
}

void TLinkset::deviceActionRunningChanged(bool running)
{
    link_.setDeviceActionRunning(running);
    fieldGuard_->setLocked(running);
    stopKey_->setEnabled(running);
    // A close asked for while the action ran happens now that the device
    // is enabled again and the link closed.
    if (!running && closeWhenIdle_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TLinkset::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    HandlerWiring::runHandler([this] { FormShow(); });
    modemPage_->windowShown();
}

void TLinkset::closeEvent(QCloseEvent* event)
{
    if (deviceActions_.running()) {
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    // Address dialogs have no parent and would keep the program running.
    closeAllIpConfigDialogs();
    QWidget::closeEvent(event);
}

} // namespace app
