// What a "Co&mpare…" of the 17-key modem list costs next to the same list's
// "&Set", both against the loopback terminal in the same run. The compare
// reads each key once and pauses nowhere; the apply reads and (when values
// differ) writes each entry and pauses 100 ms after each, so its floor is
// 1700 ms. The ratio compare / apply is the figure to watch.
//
// Talks only to a quillon-terminal it starts on 127.0.0.1; the ARP flush is
// replaced by a no-op, so the host is never touched.

#include "app/LinksetMain.h"
#include "dialogs/CompareWithDevice.h"
#include "platform/Messages.h"
#include "platform/SystemActions.h"
#include "terminal_process.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The 17 options of the page below (server off), as the device stores them.
const std::vector<std::string> PageOptions = {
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

enum class Action { Compare, ApplyNew, ApplyEqual };

// One click of the action's button to the end of its handler, in ms; the
// compare's time ends when its dialog would be shown.
double runOnce(Action action)
{
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0"};
    if (action != Action::ApplyNew)
        for (const std::string& option : PageOptions)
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
    platform::RecordingPresenter presenter;
    platform::setMessagePresenter(&presenter);
    QElapsedTimer clock;
    qint64 dialogAt = -1;
    CompareWithDeviceDialog::setRunner([&](CompareWithDeviceDialog&) {
        dialogAt = clock.nsecsElapsed();
        return int(QDialog::Rejected);
    });

    clock.start();
    control<QAbstractButton>(window, action == Action::Compare ? "CompareBitBtn" : "BitBtn1")
        ->click();
    const double ms = (action == Action::Compare ? dialogAt : clock.nsecsElapsed()) / 1e6;
    const bool succeeded =
        action == Action::Compare
            ? dialogAt >= 0 && presenter.messages.isEmpty()
            : presenter.messages.size() == 1 &&
                  presenter.messages.first().text.startsWith(QLatin1String("Set successfully"));
    CompareWithDeviceDialog::setRunner({});
    platform::setMessagePresenter(nullptr);
    terminal.stop();
    if (!succeeded) {
        std::fprintf(stderr, "the action did not succeed\n");
        std::exit(1);
    }
    return ms;
}

struct Summary {
    double median = 0;
    double min = 0;
};

Summary measure(Action action, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(runOnce(action));
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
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
    const Summary compare = measure(Action::Compare, runs);
    const Summary applyNew = measure(Action::ApplyNew, runs);
    const Summary applyEqual = measure(Action::ApplyEqual, runs);
    std::printf("17-key modem list, loopback terminal, %d runs each (median, min)\n", runs);
    std::printf("%-34s %8.1f ms  %8.1f ms\n", "compare (17 reads, link closed)", compare.median,
                compare.min);
    std::printf("%-34s %8.1f ms  %8.1f ms  compare/apply %.3f\n", "apply, every value different",
                applyNew.median, applyNew.min, compare.median / applyNew.median);
    std::printf("%-34s %8.1f ms  %8.1f ms  compare/apply %.3f\n", "apply, every value equal",
                applyEqual.median, applyEqual.min, compare.median / applyEqual.median);
    return 0;
}
