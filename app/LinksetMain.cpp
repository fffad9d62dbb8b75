// The main window's frame, its start-up restore and the plumbing that binds
// controls to handlers.

#include "app/LinksetMain.h"

#include "app/BatchProgress.h"
#include "app/KeyInput.h"
#include "ui_LinksetMain.h"

#include "dialogs/IPConfig.h"
#include "platform/ErrorReport.h"

#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScreen>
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

namespace
{

constexpr QSize WindowSize{548, 451};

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
    wireModemCompare();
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
    ui->CompareBitBtn->setFont(actionFont);
    ui->BitBtn2->setFont(actionFont);
}

namespace
{

// Where the toolkit keeps the pictures its styles fall back on.
const QString ToolkitPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// The style's picture for a button. Without a desktop icon theme ("hicolor"
// is the bare fallback and has none of these) the style would search that
// theme first, which loads every image format plugin and costs a tenth of
// the start-up, only to end at the toolkit's own pictures: take those
// directly. With a real theme, the theme's pictures are what the user
// expects to see.
QIcon buttonPicture(const QStyle* look, QStyle::StandardPixmap which, const QString& name)
{
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QLatin1String("hicolor"))
        return look->standardIcon(which);
    QIcon picture;
    for (const char* size : {"-16.png", "-24.png", "-32.png"}) {
        // Read as PNG, no guessing: a reader left to detect the format asks
        // every image plugin about the file, loading each of them.
        const QString file = ToolkitPictures + name + QLatin1String(size);
        if (!QFile::exists(file))
            continue;
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            picture.addPixmap(QPixmap::fromImage(image));
    }
    return picture.isNull() ? look->standardIcon(which) : picture;
}

} // namespace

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
    ui->IPoptionsBitB->setIcon(
        buttonPicture(look, QStyle::SP_FileDialogDetailedView, QStringLiteral("viewdetailed")));
    ui->SetBitB->setIcon(
        buttonPicture(look, QStyle::SP_DialogOkButton, QStringLiteral("standardbutton-ok")));
    ui->CancelBitB->setIcon(buttonPicture(look, QStyle::SP_DialogCancelButton,
                                          QStringLiteral("standardbutton-cancel")));

    for (QWidget* caption :
         {static_cast<QWidget*>(ui->TC_IPRadio), static_cast<QWidget*>(ui->RS232Radio)}) {
        QPalette blue = caption->palette();
        blue.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
        blue.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
        caption->setPalette(blue);
    }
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
