// How much a modem apply costs beyond its own pauses. A 17-entry batch waits
// 100 ms after every entry, so 1700 ms is the floor; everything above it is
// the link, the exchanges, the window and the settings file. Measured once
// with every value new to the device (a read and a write per entry) and once
// with every value already there (a read per entry, nothing written).
//
// Talks only to a quillon-terminal it starts on 127.0.0.1; the ARP flush is
// replaced by a no-op, so the host is never touched.

#include "app/LinksetMain.h"
#include "link/OptionExchange.h"
#include "platform/Messages.h"
#include "platform/SystemActions.h"
#include "terminal_process.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The 17 options the page below produces (server off), as the device stores them.
const std::vector<std::string> AppliedOptions = {
    "~MODEM=2",        "ConnectMODEM=1",       "APN=internet",          "RedialTimeInterval=5",
    "RedialCount=3",   "ModemUserName=tech",   "ModemPassword=secret",  "ModemDialNumber=*99#",
    "ModemKeepLive=0", "AutoUPLogTime=0",      "AuthServerCheckMode=0", "AuthServerREQ=0",
    "ASTimeOut=0",     "AuthServerIP=0.0.0.0", "Auth_DNS=0.0.0.0",      "Auth_URL=",
    "~AuthServer=0"};

template <typename T> T* control(TLinkset& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

void fillPage(TLinkset& window, std::uint16_t port)
{
    control<QRadioButton>(window, "RadioButton1")->setChecked(true);
    control<QLineEdit>(window, "EDTIP")->setText(QStringLiteral("127.0.0.1"));
    control<QLineEdit>(window, "EDTPort")->setText(QString::number(port));
    control<QComboBox>(window, "CMBModem")->setCurrentIndex(0);
    control<QComboBox>(window, "CMBConnect")->setCurrentIndex(1);
    control<QLineEdit>(window, "APNEdit")->setText(QStringLiteral("internet"));
    control<QLineEdit>(window, "EdtRedialTimeInterval")->setText(QStringLiteral("5"));
    control<QLineEdit>(window, "EdtRedialCount")->setText(QStringLiteral("3"));
    control<QLineEdit>(window, "EDTUserName")->setText(QStringLiteral("tech"));
    control<QLineEdit>(window, "EDTpsw")->setText(QStringLiteral("secret"));
    control<QLineEdit>(window, "EDTNum")->setText(QStringLiteral("*99#"));
}

class ShowWatcher : public QObject
{
  public:
    explicit ShowWatcher(std::function<void()> seen) : seen_(std::move(seen)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            seen_();
        return false;
    }

  private:
    std::function<void()> seen_;
};

struct Timing {
    double totalMs = 0;  // click to the end of the action
    double batchMs = 0;  // first entry to the success box
    double beforeMs = 0; // click to the first entry: checks, open, disable, "~OS"
    double afterMs = 0;  // success box to the end: settings, restart, enable, close
    bool succeeded = false;
};

Timing runOnce(bool valuesAlreadyThere)
{
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0"};
    if (valuesAlreadyThere)
        for (const std::string& option : AppliedOptions)
            arguments.insert(arguments.end(), {"--set", option});
    quillon::testing::TerminalProcess terminal;
    std::string error;
    if (!terminal.start(arguments, &error)) {
        std::fprintf(stderr, "terminal: %s\n", error.c_str());
        std::exit(1);
    }

    QTemporaryDir dir;
    TLinkset window(
        {dir.filePath(QStringLiteral("options.ini")), dir.filePath(QStringLiteral("secret.key"))});
    window.show();
    fillPage(window, terminal.port());

    QElapsedTimer clock;
    qint64 firstEntryAt = -1;
    qint64 successAt = -1;
    platform::RecordingPresenter presenter;
    presenter.onPresent = [&](const platform::Message& message) {
        if (message.text.startsWith(QLatin1String("Set successfully")))
            successAt = clock.nsecsElapsed();
    };
    platform::setMessagePresenter(&presenter);
    // The progress strip appears with the batch's first entry.
    ShowWatcher watcher([&] {
        if (firstEntryAt < 0)
            firstEntryAt = clock.nsecsElapsed();
    });
    control<QWidget>(window, "BatchProgress")->installEventFilter(&watcher);

    clock.start();
    control<QAbstractButton>(window, "BitBtn1")->click();
    Timing timing;
    timing.totalMs = clock.nsecsElapsed() / 1e6;
    timing.batchMs = (successAt - firstEntryAt) / 1e6;
    timing.beforeMs = firstEntryAt / 1e6;
    timing.afterMs = timing.totalMs - successAt / 1e6;
    timing.succeeded = presenter.messages.size() == 1 && successAt >= 0;
    platform::setMessagePresenter(nullptr);
    terminal.stop();
    return timing;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* name, bool valuesAlreadyThere, int runs)
{
    std::vector<double> totals, batches, befores, afters;
    for (int i = 0; i < runs; ++i) {
        const Timing timing = runOnce(valuesAlreadyThere);
        if (!timing.succeeded) {
            std::fprintf(stderr, "%s: the apply did not succeed\n", name);
            std::exit(1);
        }
        totals.push_back(timing.totalMs);
        batches.push_back(timing.batchMs);
        befores.push_back(timing.beforeMs);
        afters.push_back(timing.afterMs);
    }
    const double floorMs = double(AppliedOptions.size()) * BatchPauseMs;
    const double total = median(totals);
    const double batch = median(batches);
    std::printf("%-22s runs=%d  action median %7.1f ms (min %7.1f)  batch median %7.1f ms  "
                "floor %4.0f ms  overhead action %+6.1f ms, batch %+6.1f ms  ratio %.3f\n",
                name, runs, total, *std::min_element(totals.begin(), totals.end()), batch, floorMs,
                total - floorMs, batch - floorMs, total / floorMs);
    std::printf("%-22s before the batch %6.1f ms, after the success box %6.1f ms (medians)\n", "",
                median(befores), median(afters));
}

// The same 24 settings the apply saves, written on their own: each is a
// complete atomic rewrite of options.ini, synced to disk.
double settingsAloneMs()
{
    QTemporaryDir dir;
    TLinkset window(
        {dir.filePath(QStringLiteral("options.ini")), dir.filePath(QStringLiteral("secret.key"))});
    QElapsedTimer clock;
    clock.start();
    window.SaveNetLinkSettings(QStringLiteral("127.0.0.1"), QStringLiteral("4370"));
    window.SaveComLinkSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("57600"));
    for (int i = 0; i < 19; ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        if (i == 6)
            window.WriteProtectedSetting(key, QStringLiteral("secret"));
        else
            window.WriteSetting(key, QString::number(i));
    }
    return clock.nsecsElapsed() / 1e6;
}

// How late a batch's 17 pauses end in all, with the window's event loop as
// the batch runs it.
double pausesLateMs(const std::function<void(int)>& pause)
{
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < AppliedOptions.size(); ++i)
        pause(BatchPauseMs);
    return clock.nsecsElapsed() / 1e6 - double(AppliedOptions.size()) * BatchPauseMs;
}

// A pause as a plain precise single-shot timer in a local event loop: the
// baseline the deadline pause is measured against.
void timerOnlyPause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The same 24 settings as the apply saves them: one atomic rewrite.
double settingsBatchMs()
{
    QTemporaryDir dir;
    TLinkset window(
        {dir.filePath(QStringLiteral("options.ini")), dir.filePath(QStringLiteral("secret.key"))});
    QElapsedTimer clock;
    clock.start();
    SettingValues values =
        TLinkset::NetLinkSettings(QStringLiteral("127.0.0.1"), QStringLiteral("4370")) +
        TLinkset::ComLinkSettings(QStringLiteral("1"), QStringLiteral("1"),
                                  QStringLiteral("57600"));
    for (int i = 0; i < 19; ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        values.append(
            {key, i == 6 ? window.ProtectSetting(QStringLiteral("secret")) : QString::number(i)});
    }
    window.WriteSettings(values);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Never flush the host's neighbour cache or signal a process from here.
    platform::ScopedSystemActions quiet(
        platform::SystemActions{[](const QString&) { return false; }, [] {}});

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("modem apply, 17 entries, loopback terminal, %d ms pause per entry\n",
                BatchPauseMs);
    report("every value different", false, runs);
    report("every value equal", true, runs);
    std::vector<double> settings, batched;
    for (int i = 0; i < runs; ++i) {
        settings.push_back(settingsAloneMs());
        batched.push_back(settingsBatchMs());
    }
    std::printf("%-22s median %6.1f ms (min %6.1f) for the 24 settings writes one by one\n",
                "settings file alone", median(settings),
                *std::min_element(settings.begin(), settings.end()));
    std::printf("%-22s median %6.1f ms (min %6.1f) for the same 24 in one write (as the apply)\n",
                "", median(batched), *std::min_element(batched.begin(), batched.end()));
    std::vector<double> timerOnly, deadline;
    for (int i = 0; i < runs; ++i) {
        timerOnly.push_back(pausesLateMs(timerOnlyPause));
        deadline.push_back(pausesLateMs(BatchPacing::defaultPause));
    }
    std::printf("%-22s 17 pauses end %+5.2f ms late in all (median; timer alone %+5.2f ms)\n",
                "pauses alone", median(deadline), median(timerOnly));
    return 0;
}
