// SPDX-License-Identifier: GPL-3.0-or-later
// How much a modem apply costs beyond its own pauses. A 17-entry batch waits
// 100 ms after every entry, so 1700 ms is the floor; everything above it is
// the link, the exchanges, the window and the settings file. Measured once
// with every value new to the device (a read and a write per entry) and once
// with every value already there (a read per entry, nothing written).
//
// Talks only to a quillon-terminal it starts on 127.0.0.1; the ARP flush is
// replaced by a no-op, so the host is never touched.

#include "app/ConnectPage.h"
#include "app/ConnectPagePorts.h"
#include "link/OptionExchange.h"
#include "modem_page_rig.h"
#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace app;
using namespace quillon::link;

using namespace quillon::bench;

namespace
{

struct Timing {
    double totalMs = 0;     // click to the end of the action
    double toSuccessMs = 0; // click to the success box: checks, open, disable, the batch
    double afterMs = 0;     // success box to the end: settings, restart, enable, close
    bool succeeded = false;
};

// A user clicks a window that is on the screen: its first layout and paint
// are done before the action starts, not inside the action's first wait.
void letWindowSettle()
{
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}

Timing runOnce(bool valuesAlreadyThere, bool keepHistory)
{
    quillon::testing::TerminalProcess terminal;
    startTerminal(terminal, valuesAlreadyThere);

    QTemporaryDir dir;
    AppSettingsPaths paths = settingsIn(dir);
    if (keepHistory) {
        // A user's history folder is there from the first apply on: the runs
        // share one, as the applies of one user do (each run's device is a
        // new one, its terminal listening on a port of its own).
        static const QTemporaryDir state;
        paths.historyDirectory = state.filePath(QStringLiteral("history"));
    }
    TLinkset window(paths);
    window.show();
    fillModemPage(window, terminal.port());
    letWindowSettle();

    QElapsedTimer clock;
    qint64 successAt = -1;
    platform::RecordingPresenter presenter;
    presenter.onPresent = [&](const platform::Message& message) {
        if (message.text.startsWith(QLatin1String("Set successfully")))
            successAt = clock.nsecsElapsed();
    };
    platform::setMessagePresenter(&presenter);
    clock.start();
    control<QAbstractButton>(window, "BitBtn1")->click();
    Timing timing;
    timing.totalMs = clock.nsecsElapsed() / 1e6;
    timing.toSuccessMs = successAt / 1e6;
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

struct Series {
    std::vector<double> totals, tillSuccess, afters;
    void add(const Timing& timing)
    {
        totals.push_back(timing.totalMs);
        tillSuccess.push_back(timing.toSuccessMs);
        afters.push_back(timing.afterMs);
    }
};

double print(const char* name, const Series& series)
{
    const double floorMs = double(ModemPageOptions.size()) * BatchPauseMs;
    const double total = median(series.totals);
    const double toSuccess = median(series.tillSuccess);
    std::printf("%-22s runs=%zu  action median %7.1f ms (min %7.1f)  floor %4.0f ms  "
                "overhead %+6.1f ms  ratio %.3f\n",
                name, series.totals.size(), total,
                *std::min_element(series.totals.begin(), series.totals.end()), floorMs,
                total - floorMs, total / floorMs);
    std::printf("%-22s to the success box %+6.1f ms over the floor, after it %5.1f ms (medians)\n",
                "", toSuccess - floorMs, median(series.afters));
    return total;
}

Timing checkedRun(const char* name, bool valuesAlreadyThere, bool keepHistory)
{
    const Timing timing = runOnce(valuesAlreadyThere, keepHistory);
    if (!timing.succeeded) {
        std::fprintf(stderr, "%s: the apply did not succeed\n", name);
        std::exit(1);
    }
    return timing;
}

// The apply without and with the history, run by turns, so that a machine
// that slows down or speeds up part-way weighs on both alike. Returns the
// two medians.
std::pair<double, double> compareHistory(const char* name, bool valuesAlreadyThere, int runs)
{
    Series without, with;
    for (int i = 0; i < runs; ++i) {
        without.add(checkedRun(name, valuesAlreadyThere, false));
        with.add(checkedRun(name, valuesAlreadyThere, true));
    }
    return {print(name, without), print("  with the history", with)};
}

// The same 24 settings the apply saves, written on their own: each is a
// complete atomic rewrite of options.ini, synced to disk.
double settingsAloneMs()
{
    QTemporaryDir dir;
    TLinkset window(settingsIn(dir));
    const AppSettings& settings = window.settings();
    const QString portChoice = window.connectPage().serialPortPicker().choice();
    QElapsedTimer clock;
    clock.start();
    settings.SaveNetLinkSettings(QStringLiteral("127.0.0.1"), QStringLiteral("4370"));
    settings.SaveComLinkSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("57600"),
                                 portChoice);
    for (int i = 0; i < 19; ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        if (i == 6)
            settings.WriteProtectedSetting(key, QStringLiteral("secret"));
        else
            settings.WriteSetting(key, QString::number(i));
    }
    return clock.nsecsElapsed() / 1e6;
}

// How late a batch's 17 pauses end in all, with the window's event loop as
// the batch runs it.
double pausesLateMs(const std::function<void(int)>& pause)
{
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < ModemPageOptions.size(); ++i)
        pause(BatchPauseMs);
    return clock.nsecsElapsed() / 1e6 - double(ModemPageOptions.size()) * BatchPauseMs;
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
    TLinkset window(settingsIn(dir));
    const AppSettings& settings = window.settings();
    QElapsedTimer clock;
    clock.start();
    SettingValues values =
        AppSettings::NetLinkSettings(QStringLiteral("127.0.0.1"), QStringLiteral("4370")) +
        AppSettings::ComLinkSettings(QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("57600"));
    for (int i = 0; i < 19; ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        values.append(
            {key, i == 6 ? settings.ProtectSetting(QStringLiteral("secret")) : QString::number(i)});
    }
    settings.WriteSettings(values);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    prepareEnvironment();
    QApplication app(argc, argv);
    platform::ScopedSystemActions quiet(harmlessSystemActions());

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("modem apply, 17 entries, loopback terminal, %d ms pause per entry\n",
                BatchPauseMs);
    // The history's cost: the same applies with and without it, in this run.
    const auto [different, differentKept] = compareHistory("every value different", false, runs);
    const auto [equal, equalKept] = compareHistory("every value equal", true, runs);
    std::printf("%-22s %+6.1f ms (ratio %.4f) when every value is written, %+6.1f ms (ratio "
                "%.4f) when none is\n",
                "history's cost", differentKept - different, differentKept / different,
                equalKept - equal, equalKept / equal);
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
