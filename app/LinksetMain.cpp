// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame, its start-up restore and the plumbing that binds
// controls to handlers.

#include "app/LinksetMain.h"

#include "app/AccessibleNames.h"
#include "app/BatchProgress.h"
#include "app/ButtonPicture.h"
#include "app/KeyInput.h"
#include "app/WindowFace.h"
#include "ui_LinksetMain.h"
#include "ui_WirelessPage.h"

#include "dialogs/AboutQuillon.h"
#include "dialogs/IPConfig.h"
#include "platform/ErrorReport.h"
#include "platform/SettingsLocation.h"
#include "profile/HistoryRecorder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

TLinkset* Linkset = nullptr;

QString WepKeyType1 = QStringLiteral("0");
QString WepKeyType2 = QStringLiteral("0");
QString WepKeyType3 = QStringLiteral("0");
QString WepKeyType4 = QStringLiteral("0");
QString WepKeyText1, WepKeyText2, WepKeyText3, WepKeyText4;
int WepKeyMode1 = 4;
int WepKeyMode2 = 4;
int WepKeyMode3 = 4;
int WepKeyMode4 = 4;

TLinkset::TLinkset(const AppSettingsPaths& paths, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LinksetMain>()), paths_(paths)
{
    Linkset = this;
    // Before the controls exist, so they are made in the window's face
    // rather than laid out once in the default face and again in this one.
    setFont(windowFace());
    buildInFace(font(), [this] { ui->setupUi(this); });
    // Before any field moves into a row of its own (beside a button).
    nameFieldsAfterTheirLabels(this);
    nameGroupsAfterTheirTitles(this);
    applyWindowFrame();
    applyFonts();
    applyButtonPictures();
    preloadGroupBoxFrame();
    batchProgress_ = new BatchProgressStrip(this);
    ui->formLayout->addWidget(batchProgress_);
    deviceActions_.onRunningChanged = [this](bool running) { setDeviceActionRunning(running); };

    connectHandler(ui->BitBtn2, &QPushButton::clicked, &TLinkset::BitBtn2Click);
    wireWindowKeys();
    wireConnectPage();
    wireConnectTest();
    wireModemPage();
    wireModemApply();
    wireModemCompare();
    wireModemHistory();
    // The wireless page is built the first time it is shown: its tab is
    // hidden, and most starts never need it.
    ui->TabSheet2->installEventFilter(this);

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
    ui->TabSheet2->setFont(wirelessFont);

    QFont actionFont = windowFont;
    actionFont.setPixelSize(16);
    actionFont.setBold(true);
    ui->BitBtn1->setFont(actionFont);
    ui->CompareBitBtn->setFont(actionFont);
    ui->BitBtn2->setFont(actionFont);
}

void TLinkset::applyButtonPictures()
{
    const QStyle* look = style();
    ui->BitBtn1->setIcon(
        buttonPicture(look, QStyle::SP_DialogApplyButton, QStringLiteral("standardbutton-apply")));
    ui->CompareBitBtn->setIcon(
        buttonPicture(look, QStyle::SP_FileDialogContentsView, QStringLiteral("filecontents")));
    ui->BitBtn2->setIcon(
        buttonPicture(look, QStyle::SP_DialogCloseButton, QStringLiteral("standardbutton-close")));
    ui->BitBtn3->setIcon(buttonPicture(look, QStyle::SP_BrowserReload, QStringLiteral("refresh")));
}

// Each page restores itself; the steps interleave in this order because a
// damaged value ends the restore where it stands, and the pages restored
// before it keep what they got.
void TLinkset::FormCreate()
{
    prepareModemPage();
    prepareConnectPage();
    restoreConnectFields();
    restoreModemPage();
    restoreLinkKind();
    settleConnectPage();
    settleModemPage();
}

void TLinkset::FormShow()
{
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabSheet2), false);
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
    connect(quit, &QShortcut::activated, ui->BitBtn2, &QAbstractButton::click);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TLinkset::showAbout);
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
        {QFileInfo(paths_.optionsFile).absolutePath(), platform::historyDirectory()}, this);
    about_->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal to the program: a device action that runs meanwhile goes on
    // and shows its messages as usual.
    about_->show();
}

void TLinkset::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    runHandler(&TLinkset::FormShow);
    // After the window is up, so the warning has a window to stand over.
    if (savedPasswordUnreadable_ && !passwordWarningShown_)
        QTimer::singleShot(0, this, [this] { runHandler(&TLinkset::warnAboutUnreadablePassword); });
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

void TLinkset::runHandler(Handler handler)
{
    platform::reportErrors([this, handler] { (this->*handler)(); });
}

void TLinkset::connectSelected(QAbstractButton* button, Handler handler)
{
    connect(button, &QAbstractButton::toggled, this, [this, handler](bool checked) {
        if (checked)
            runHandler(handler);
    });
}

void TLinkset::installKeyFilter(QWidget* widget, KeyFilter filter)
{
    keyFilters_.insert(widget, filter);
    widget->installEventFilter(this);
}

void TLinkset::installExitHandler(QWidget* widget, Handler handler)
{
    exitHandlers_.insert(widget, handler);
    widget->installEventFilter(this);
}

bool TLinkset::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TabSheet2 && event->type() == QEvent::Show)
        wirelessForm();
    if (event->type() == QEvent::KeyPress && keyFilters_.contains(watched))
        return filterKey(watched, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut && exitHandlers_.contains(watched))
        handleFocusOut(watched, static_cast<QFocusEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool TLinkset::filterKey(QObject* watched, QKeyEvent* event)
{
    const std::optional<QChar> typed = typedCharacter(*event);
    if (!typed)
        return false;
    QChar key = *typed;
    const KeyFilter filter = keyFilters_.value(watched);
    bool dropped = true; // a filter that fails keeps its character out
    platform::reportErrors([&] {
        (this->*filter)(key);
        dropped = key.isNull();
    });
    return dropped;
}

void TLinkset::handleFocusOut(QObject* watched, QFocusEvent* event)
{
    // Focus lost to a message box or a popup is not the user leaving the
    // field; and a check's own message must not start another check, or two
    // fields would pull the focus back and forth for ever.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (leaveCheckRunning_)
        return;
    const QScopedValueRollback running(leaveCheckRunning_, true);
    runHandler(exitHandlers_.value(watched));
}
