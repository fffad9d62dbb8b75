// The main window's frame, its start-up restore and the plumbing that binds
// controls to handlers.

#include "app/LinksetMain.h"

#include "app/BatchProgress.h"
#include "app/KeyInput.h"
#include "ui_LinksetMain.h"

#include "dialogs/IPConfig.h"
#include "platform/ErrorReport.h"
#include "platform/IntConversion.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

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

namespace
{

constexpr QSize WindowSize{548, 451};

QString orDefault(const QString& value, const QString& fallback)
{
    return value.isEmpty() ? fallback : value;
}

// A stored index outside the list means no selection. The index arrives as
// a 64-bit value so that an offset applied to a stored extreme cannot wrap.
void selectIndex(QComboBox* box, qint64 index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? static_cast<int>(index) : -1);
}

void restoreIndex(QComboBox* box, const QString& stored, qint64 offset = 0)
{
    if (!stored.isEmpty())
        selectIndex(box, qint64{platform::toInt(stored)} + offset);
}

} // namespace

TLinkset::TLinkset(const AppSettingsPaths& paths, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LinksetMain>()), paths_(paths)
{
    Linkset = this;
    ui->setupUi(this);
    applyWindowFrame();
    applyFonts();
    applyButtonPictures();
    batchProgress_ = new BatchProgressStrip(this);
    ui->formLayout->addWidget(batchProgress_);
    deviceActions_.onRunningChanged = [this](bool running) { setDeviceActionRunning(running); };

    connectHandler(ui->BitBtn2, &QPushButton::clicked, &TLinkset::BitBtn2Click);
    wireConnectPage();
    wireConnectTest();
    wireModemPage();
    wireModemApply();
    wireWirelessPage();
    wireWirelessKeys();
    wireWirelessApply();

    // A damaged settings file must not keep the window from opening: the
    // restore stops at the bad value and the window shows what it has.
    platform::reportErrors([this] { FormCreate(); });
}

TLinkset::~TLinkset()
{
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
    // The window's face is rarely installed on Linux; name the CJK faces that
    // look closest so the Chinese captions render in a matching style.
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("AR PL UMing CN"),
                                                          QStringLiteral("Noto Serif CJK SC"),
                                                          QStringLiteral("Noto Sans CJK SC"),
                                                          QStringLiteral("WenQuanYi Micro Hei")});
    QFont windowFont(QStringLiteral("SimSun"));
    windowFont.setPixelSize(14);
    setFont(windowFont);

    QFont wirelessFont = windowFont;
    wirelessFont.setPixelSize(13);
    ui->TabSheet2->setFont(wirelessFont);

    QFont actionFont = windowFont;
    actionFont.setPixelSize(16);
    actionFont.setBold(true);
    ui->BitBtn1->setFont(actionFont);
    ui->BitBtn2->setFont(actionFont);
}

void TLinkset::applyButtonPictures()
{
    const QStyle* look = style();
    ui->BitBtn1->setIcon(look->standardIcon(QStyle::SP_DialogApplyButton));
    ui->BitBtn2->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
    ui->BitBtn3->setIcon(look->standardIcon(QStyle::SP_BrowserReload));
    ui->IPoptionsBitB->setIcon(look->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->SetBitB->setIcon(look->standardIcon(QStyle::SP_DialogOkButton));
    ui->CancelBitB->setIcon(look->standardIcon(QStyle::SP_DialogCancelButton));

    for (QWidget* caption :
         {static_cast<QWidget*>(ui->TC_IPRadio), static_cast<QWidget*>(ui->RS232Radio)}) {
        QPalette blue = caption->palette();
        blue.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
        blue.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
        caption->setPalette(blue);
    }
}

void TLinkset::FormCreate()
{
    if (ui->RadioButton3->isChecked()) {
        ui->AuthServerIPEdt->setEnabled(true);
        for (QWidget* hidden :
             {static_cast<QWidget*>(ui->DNSIPEdit), static_cast<QWidget*>(ui->Label23),
              static_cast<QWidget*>(ui->URLEdit), static_cast<QWidget*>(ui->Label22)})
            hidden->hide();
    }
    if (ui->RadioButton1->isChecked()) {
        ui->EDTIP->setEnabled(true);
        ui->EDTPort->setEnabled(true);
        ui->Edit1->setEnabled(false);
        ui->EDTCOMNum->setEnabled(false);
        ui->EDTBaudRate->setEnabled(false);
    }

    ui->EDTIP->setText(
        orDefault(ReadSetting(QStringLiteral("locatIP")), QStringLiteral("192.168.1.201")));
    ui->EDTPort->setText(orDefault(ReadSetting(QStringLiteral("Port")), QStringLiteral("4370")));
    ui->EDTDeviceID->setText(
        orDefault(ReadSetting(QStringLiteral("DeviceID")), QStringLiteral("1")));
    ui->EDTCOMNum->setText(orDefault(ReadSetting(QStringLiteral("COMPort")), QStringLiteral("1")));
    ui->EDTBaudRate->setText(
        orDefault(ReadSetting(QStringLiteral("BaudRate")), QStringLiteral("57600")));
    restoreIndex(ui->CMBModem, ReadSetting(QStringLiteral("~MODEM")), -2);
    restoreIndex(ui->CMBConnect, ReadSetting(QStringLiteral("ConnectMODEM")));
    ui->APNEdit->setText(ReadSetting(QStringLiteral("APN")));
    // The limit checks run here as they do on typing, but called directly:
    // a stored value that is not a number has to end the restore, which an
    // error reported from inside the signal could not do.
    {
        const QSignalBlocker quiet(ui->EdtRedialTimeInterval);
        ui->EdtRedialTimeInterval->setText(ReadSetting(QStringLiteral("RedialTimeInterval")));
    }
    EdtRedialTimeIntervalChange();
    {
        const QSignalBlocker quiet(ui->EdtRedialCount);
        ui->EdtRedialCount->setText(ReadSetting(QStringLiteral("RedialCount")));
    }
    EdtRedialCountChange();
    ui->EDTUserName->setText(ReadSetting(QStringLiteral("ModemUserName")));
    ui->EDTpsw->setText(ReadProtectedSetting(QStringLiteral("ModemPassword")));
    ui->EDTNum->setText(ReadSetting(QStringLiteral("ModemDialNumber")));
    if (ReadSetting(QStringLiteral("~AuthServer")) == QLatin1String("1"))
        ui->CBAuthServer->setChecked(true);

    if (ui->CBAuthServer->isChecked()) {
        restoreIndex(ui->CMBKeep, ReadSetting(QStringLiteral("ModemKeepLive")));
        ui->EDTAutoUPT->setText(ReadSetting(QStringLiteral("AutoUPLogTime")));
        restoreIndex(ui->CMDChcekM, ReadSetting(QStringLiteral("AuthServerCheckMode")));
        ui->Edit2->setText(ReadSetting(QStringLiteral("AuthServerREQ")));
        ui->Edit3->setText(ReadSetting(QStringLiteral("ASTimeOut")));
        ui->AuthServerIPEdt->setText(ReadSetting(QStringLiteral("AuthServerIP")));
        ui->DNSIPEdit->setText(ReadSetting(QStringLiteral("Auth_DNS")));
        ui->URLEdit->setText(ReadSetting(QStringLiteral("Auth_URL")));
    }

    const QString ipType = ReadSetting(QStringLiteral("RadioButtonAuthServerIPType"));
    if (ipType == QLatin1String("3"))
        ui->RadioButton3->setChecked(true);
    else if (ipType == QLatin1String("4"))
        ui->RadioButton4->setChecked(true);

    const QString linkKind = ReadSetting(QStringLiteral("RadioButtonconnectconfig"));
    if (linkKind == QLatin1String("1"))
        ui->RadioButton1->setChecked(true);
    else if (linkKind == QLatin1String("2"))
        ui->RadioButton2->setChecked(true);

    RadioButton1Click();
    RadioButton2Click();
    RadioButton3Click();
    RadioButton4Click();
    CBAuthServerClick();
}

void TLinkset::FormShow()
{
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabSheet2), false);
}

void TLinkset::BitBtn2Click()
{
    close();
}

void TLinkset::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    runHandler(&TLinkset::FormShow);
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
