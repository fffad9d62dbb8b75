// SPDX-License-Identifier: GPL-3.0-or-later
// How long the carrier list costs the user.
//
// 1. Parse: reading the installed serviceproviders.xml into its values,
//    against the floor of reading the same file's bytes; plus the search
//    index made once per run and one search as a keystroke runs it.
// 2. First paint: from the press of "Choose…" to the first paint of the
//    dialog, the first press of a run (which reads the list) and later ones,
//    against a baseline of an empty dialog opened and painted the same way.
//    Goal: usable within 100 ms of the press.
//
// Offscreen by default (QT_QPA_PLATFORM may name another platform). Beside
// the wall-clock times the first press also reports the CPU time the process
// spent on it: on a machine shared with other work the wall clock mostly
// measures the wait for a core, the CPU time what the press itself costs.

#include "app/LinksetMain.h"
#include "carriers/AccessPointCatalog.h"
#include "carriers/AccessPointSearch.h"
#include "dialogs/ChooseAccessPoint.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace app;
using namespace dialogs;

namespace
{

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work> std::vector<double> timeRuns(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

// Sees the first paint of any widget of a top-level dialog.
class FirstPaint : public QObject
{
  public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && at < 0) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && qobject_cast<QDialog*>(widget->window())) {
                at = clock.nsecsElapsed();
                dialog = qobject_cast<QDialog*>(widget->window());
            }
        }
        return false;
    }
    QElapsedTimer clock;
    qint64 at = -1;
    QDialog* dialog = nullptr;
};

// Press, wait for the first paint (at most 5 s), close what opened.
double pressToFirstPaint(const std::function<void()>& press)
{
    FirstPaint watcher;
    qApp->installEventFilter(&watcher);
    watcher.clock.start();
    press();
    while (watcher.at < 0 && watcher.clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    qApp->removeEventFilter(&watcher);
    if (watcher.at < 0) {
        std::fprintf(stderr, "no dialog was painted\n");
        std::exit(1);
    }
    watcher.dialog->reject();
    QApplication::processEvents();
    return watcher.at / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    profile::AccessPointCatalog& installed = profile::AccessPointCatalog::installed();
    const QString path = installed.databasePath();
    if (!installed.available()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(installed.problem()));
        return 1;
    }

    // ---- 2. first paint, first so that the first press really reads the list ----
    QTemporaryDir dir;
    TLinkset window(
        {dir.filePath(QStringLiteral("options.ini")), dir.filePath(QStringLiteral("secret.key"))});
    window.show();
    QApplication::processEvents();
    auto* choose = window.findChild<QToolButton*>(QStringLiteral("APNChooseBtn"));
    if (!choose || !choose->isEnabled()) {
        std::fprintf(stderr, "no usable Choose button\n");
        return 1;
    }
    // The first press of a run reads the list, then builds and paints the
    // dialog for the first time; both halves are timed apart.
    QElapsedTimer loadClock;
    const double cpuAtStart = cpuMs();
    loadClock.start();
    installed.load();
    const double firstLoad = loadClock.nsecsElapsed() / 1e6;
    const double cpuAfterLoad = cpuMs();
    const double firstDialog = pressToFirstPaint([choose] { choose->click(); });
    const double cpuAfterDialog = cpuMs();
    const double firstPress = firstLoad + firstDialog;
    const double firstPressCpu = cpuAfterDialog - cpuAtStart;
    std::vector<double> laterPresses;
    std::vector<double> emptyDialog;
    for (int i = 0; i < runs; ++i) {
        laterPresses.push_back(pressToFirstPaint([choose] { choose->click(); }));
        emptyDialog.push_back(pressToFirstPaint([&window] {
            auto* dialog = new QDialog(&window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->resize(860, 540);
            dialog->open();
        }));
    }

    // ---- 1. parse against reading the bytes ----
    qint64 size = 0;
    const auto bytes = timeRuns(runs, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            size = file.readAll().size();
    });
    // A second, higher floor: the XML tokeniser alone over the same bytes,
    // keeping nothing; what parse costs above it is our own reading.
    QFile whole(path);
    whole.open(QIODevice::ReadOnly);
    const QByteArray contents = whole.readAll();
    const auto tokenise = timeRuns(runs, [&] {
        QXmlStreamReader xml(contents);
        while (!xml.atEnd())
            xml.readNext();
    });
    std::size_t accessPoints = 0;
    const auto parse = timeRuns(runs, [&] {
        const profile::AccessPointReadResult result = profile::readAccessPointDatabaseFile(path);
        accessPoints = std::size_t(result.database.accessPointCount());
    });
    const profile::AccessPointReadResult result = profile::readAccessPointDatabaseFile(path);
    const auto index = timeRuns(runs, [&] { profile::AccessPointSearch search(result.database); });
    const profile::AccessPointSearch search(result.database);
    const auto keystroke = timeRuns(runs, [&] {
        search.find({QStringLiteral("voda"), false, {"de"}});
    });
    const auto build = timeRuns(runs, [&] {
        ChooseAccessPoint dialog(search, QString(), {{QStringLiteral("de")}, {}});
    });
    // A keystroke as the dialog answers it: search, new rows, rows opened.
    // "a" matches nearly every entry, the worst case.
    ChooseAccessPoint typed(search, QString(), {{QStringLiteral("de")}, {}});
    auto* box = typed.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
    const auto keystrokeInDialog = timeRuns(runs, [&] {
        box->setText(QStringLiteral("a"));
        box->setText(QStringLiteral("vo"));
    });

    std::printf("%s: %lld bytes, %zu access points, %d runs (medians)\n", qPrintable(path),
                static_cast<long long>(size), accessPoints, runs);
    std::printf("read bytes (floor)      %8.3f ms\n", median(bytes));
    std::printf("tokenise only           %8.3f ms\n", median(tokenise));
    std::printf("parse                   %8.3f ms  ratio to the floor %.1f, to tokenising %.2f\n",
                median(parse), median(parse) / median(bytes), median(parse) / median(tokenise));
    std::printf("search index (once)     %8.3f ms\n", median(index));
    std::printf("one search (keystroke)  %8.3f ms\n", median(keystroke));
    std::printf("two keystrokes, dialog  %8.3f ms (\"a\", then \"vo\")\n",
                median(keystrokeInDialog));
    std::printf("dialog built, no paint  %8.3f ms (every country listed)\n", median(build));
    std::printf(
        "press to first paint    first %7.1f ms (list read %.1f + dialog %.1f), later %7.1f ms\n",
        firstPress, firstLoad, firstDialog, median(laterPresses));
    std::printf("first press, CPU time   %8.1f ms (list read %.1f + dialog %.1f)\n", firstPressCpu,
                cpuAfterLoad - cpuAtStart, cpuAfterDialog - cpuAfterLoad);
    std::printf("empty dialog (baseline) %8.1f ms  ratio first %.1f, later %.1f  goal 100 ms: %s\n",
                median(emptyDialog), firstPress / median(emptyDialog),
                median(laterPresses) / median(emptyDialog), firstPress <= 100.0 ? "met" : "MISSED");
    return 0;
}
