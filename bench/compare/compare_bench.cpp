// SPDX-License-Identifier: GPL-3.0-or-later
// What a "Co&mpare…" of the 17-key modem list costs next to the same list's
// "&Set", both against the loopback terminal in the same run. The compare
// reads each key once and pauses nowhere; the apply reads and (when values
// differ) writes each entry and pauses 100 ms after each, so its floor is
// 1700 ms. The ratio compare / apply is the figure to watch.
//
// Talks only to a quillon-terminal it starts on 127.0.0.1; the ARP flush is
// replaced by a no-op, so the host is never touched.

#include "dialogs/CompareWithDevice.h"
#include "modem_page_rig.h"
#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace app;
using namespace dialogs;

using namespace quillon::bench;

namespace
{

enum class Action { Compare, ApplyNew, ApplyEqual };

// One click of the action's button to the end of its handler, in ms; the
// compare's time ends when its dialog would be shown.
double runOnce(Action action)
{
    quillon::testing::TerminalProcess terminal;
    startTerminal(terminal, action != Action::ApplyNew);

    QTemporaryDir dir;
    TLinkset window(settingsIn(dir));
    window.show();
    fillModemPage(window, terminal.port());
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
    prepareEnvironment();
    QApplication app(argc, argv);
    platform::ScopedSystemActions quiet(harmlessSystemActions());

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
