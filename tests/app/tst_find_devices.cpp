// SPDX-License-Identifier: GPL-3.0-or-later
// "Find…" on the connection page and its "Find devices" dialog: the range it
// offers (computed from the machine's networks, shown, never searched here),
// a search of a loopback range with "Stop", and "Use" filling the page.
// Searches run against simulated terminals on loopback only.

#include "accessibility_check.h"
#include "window_fixture.h"

#include "dialogs/FindDevices.h"
#include "dialogs/FindDevicesRange.h"
#include "discovery/DiscoveryTargets.h"
#include "terminal_process.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace dialogs;
using namespace quillon::link;

// Checks the range arithmetic with a table of networks, and the dialog by clicking through a real
// main window. Each dialog test takes the same path: a WindowFixture opens the window,
// openFindDevices() clicks the page's button and waits for the dialog, and in() reaches the
// dialog's controls by object name. Page fields are filled before the dialog opens, because it
// starts with the port and device number found there. The search test also needs its simulated
// terminals up first, since the port the first group gets is then used by the second group and by
// the page. The metatype lets lists of networks travel through the table's columns.
Q_DECLARE_METATYPE(platform::InterfaceNetwork)

namespace
{

// The address has to be valid dotted IPv4 text, because the parse result is dereferenced directly.
// The defaults describe an interface that is up and not marked as loopback, so a row names only
// what is unusual about it.
platform::InterfaceNetwork network(const char* address, int prefix, bool up = true,
                                   bool loopback = false)
{
    platform::InterfaceNetwork n;
    n.address = *parseIpv4(QString::fromLatin1(address));
    n.prefixLength = prefix;
    n.up = up;
    n.loopback = loopback;
    return n;
}

// Polls up to 50 times with 20 ms between looks, about one second in all; qWait() keeps the event
// loop running meanwhile. Returns null when no dialog turned up, so callers verify the result
// before using it.
FindDevices* openFindDevices(WindowFixture& fixture)
{
    fixture.control<QPushButton>(QStringLiteral("FindDevicesButton"))->click();
    FindDevices* dialog = nullptr;
    for (int attempt = 0; attempt < 50 && !dialog; ++attempt) {
        dialog = fixture.window->findChild<FindDevices*>();
        if (!dialog)
            QTest::qWait(20);
    }
    return dialog;
}

// A missing control ends the run through qFatal(), so callers can dereference the result at once
// and a misspelt name cannot pass as a quiet null.
template <typename T> T* in(FindDevices* dialog, const char* name)
{
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Reads the label anew on every call, so it can stand inside a QTRY condition that waits for the
// text to change.
QString progressText(FindDevices* dialog)
{
    return in<QLabel>(dialog, "ProgressLabel")->text();
}

bool startFleet(quillon::testing::TerminalProcess& fleet, const std::string& first, int devices,
                std::uint16_t port, const std::vector<std::string>& more = {})
{
    std::vector<std::string> arguments = {"--fleet", std::to_string(devices), "--listen",
                                          first + ":" + std::to_string(port)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return fleet.start(arguments);
}

} // namespace

class FindDevicesTest : public QObject
{
    Q_OBJECT

  private slots:
    void defaultRanges_data()
    {
        QTest::addColumn<QList<platform::InterfaceNetwork>>("networks");
        QTest::addColumn<QStringList>("ranges");

        // Documentation addresses: computed only, never searched.
        QTest::newRow("a /24 as it is")
            << QList{network("192.0.2.77", 24)} << QStringList{"192.0.2.0/24"};
        QTest::newRow("a /16 cut to the /22 around the address")
            << QList{network("10.20.37.5", 16)} << QStringList{"10.20.36.0/22"};
        // An address in the last quarter of its /22: 39 & 252 is 36 as well, so the range must
        // start below the address, not at it.
        QTest::newRow("a /22 as it is")
            << QList{network("10.20.39.200", 22)} << QStringList{"10.20.36.0/22"};
        // Two host bits are cleared: 5 & 252 = 4.
        QTest::newRow("a small network as it is")
            << QList{network("198.51.100.5", 30)} << QStringList{"198.51.100.4/30"};
        QTest::newRow("loopback left out")
            << QList{network("127.0.0.1", 8, true, true), network("192.0.2.9", 24)}
            << QStringList{"192.0.2.0/24"};
        // The loopback flag is false here, so the 127 address alone has to be enough to drop the
        // network.
        QTest::newRow("a loopback address on another interface left out")
            << QList{network("127.0.1.1", 24)} << QStringList{};
        QTest::newRow("an interface that is down left out")
            << QList{network("192.0.2.9", 24, false)} << QStringList{};
        QTest::newRow("the machine alone left out")
            << QList{network("203.0.113.1", 32)} << QStringList{};
        QTest::newRow("one network once, interfaces in order")
            << QList{network("203.0.113.7", 24), network("192.0.2.9", 24),
                     network("203.0.113.8", 24)}
            << QStringList{"203.0.113.0/24", "192.0.2.0/24"};
    }

    void defaultRanges()
    {
        QFETCH(QList<platform::InterfaceNetwork>, networks);
        QFETCH(QStringList, ranges);
        QCOMPARE(defaultSearchRanges(networks), ranges);
    }

    // The dialog opens with the machine's own ranges, the page's port and
    // device number, and no search running; every control that shows text
    // is named by it.
    void opensWithThePageAndTheMachinesRanges()
    {
        WindowFixture fixture;
        fixture.open();
        // Set before the dialog opens, so the same values found in its fields further down must
        // have come from the page.
        fixture.control<QLineEdit>(QStringLiteral("EDTPort"))->setText(QStringLiteral("4999"));
        fixture.control<QLineEdit>(QStringLiteral("EDTDeviceID"))->setText(QStringLiteral("12"));
        auto* find = fixture.control<QPushButton>(QStringLiteral("FindDevicesButton"));
        QCOMPARE(find->text(), QString("Find…"));
        QCOMPARE(find->accessibleName(), find->text());

        FindDevices* dialog = openFindDevices(fixture);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Find devices"));
        // The expected text is computed from the networks of the host running the test, so it is
        // empty on a host that has no range to offer.
        QCOMPARE(in<QLineEdit>(dialog, "RangeEdit")->text(),
                 defaultSearchRanges(platform::ownIpv4Networks()).join(' '));
        QCOMPARE(in<QLineEdit>(dialog, "PortEdit")->text(), QString("4999"));
        QCOMPARE(in<QLineEdit>(dialog, "DeviceNumberEdit")->text(), QString("12"));
        QVERIFY(!in<QCheckBox>(dialog, "SerialBox")->isChecked());
        // Nothing is running and no device is chosen yet, so of these three buttons just the
        // search can be used.
        QVERIFY(in<QPushButton>(dialog, "SearchButton")->isEnabled());
        QVERIFY(!in<QPushButton>(dialog, "StopButton")->isEnabled());
        QVERIFY(!in<QPushButton>(dialog, "UseButton")->isEnabled());
        // Named by the text they show, which is the text without its Alt mark.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            QCOMPARE(button->accessibleName(), QString(button->text()).remove('&'));
        for (QLabel* label : dialog->findChildren<QLabel*>())
            QCOMPARE(label->accessibleName(), QString(label->text()).remove('&'));
        in<QPushButton>(dialog, "CloseButton")->click();
    }

    // An IPv4 prefix ends at 32, so /33 is refused. The refusal appears in the progress label, and
    // the search button stays enabled so that the range can be corrected.
    void refusesARangeThatIsNotOne()
    {
        WindowFixture fixture;
        fixture.open();
        FindDevices* dialog = openFindDevices(fixture);
        QVERIFY(dialog);
        in<QLineEdit>(dialog, "RangeEdit")->setText(QStringLiteral("127.0.5.0/33"));
        in<QPushButton>(dialog, "SearchButton")->click();
        QVERIFY2(progressText(dialog).contains("not a CIDR range"),
                 qPrintable(progressText(dialog)));
        // The accessible name has to follow the label when its text changes, not just match it
        // when the dialog opens.
        QCOMPARE(in<QLabel>(dialog, "ProgressLabel")->accessibleName(), progressText(dialog));
        QVERIFY(in<QPushButton>(dialog, "SearchButton")->isEnabled());
        in<QPushButton>(dialog, "CloseButton")->click();
    }

    // "Stop" ends a slow search after the probes in hand; a search of the
    // devices' range lists them, and "Use" puts the chosen one in the page.
    void searchStopAndUse()
    {
        quillon::testing::TerminalProcess devices;
        // Port 0 leaves the choice of a free port to the system; port() tells which one it became.
        // The two options give the list columns known contents to check later.
        QVERIFY(startFleet(devices, "127.0.5.1", 3, 0,
                           {"--set", "APN=found.apn", "--set", "~MODEM=2"}));
        const std::uint16_t port = devices.port();
        quillon::testing::TerminalProcess silent;
        QVERIFY(startFleet(silent, "127.0.10.1", 300, port, {"--no-reply", "1"}));

        WindowFixture fixture;
        fixture.open();
        // Starts from the other radio button, so that "Use" has to switch the page to RadioButton1
        // and leave the address field enabled, as checked at the end.
        fixture.control<QRadioButton>(QStringLiteral("RadioButton2"))->setChecked(true);
        fixture.control<QLineEdit>(QStringLiteral("EDTPort"))->setText(QString::number(port));
        FindDevices* dialog = openFindDevices(fixture);
        QVERIFY(dialog);
        auto* range = in<QLineEdit>(dialog, "RangeEdit");
        auto* search = in<QPushButton>(dialog, "SearchButton");
        auto* stop = in<QPushButton>(dialog, "StopButton");
        auto* list = in<QTreeWidget>(dialog, "FoundList");

        QVERIFY(!range->placeholderText().isEmpty());
        range->setText(QStringLiteral("127.0.10.0/23"));
        search->click();
        // Both wordings are accepted, because the first progress count may or may not have
        // replaced the opening text by now.
        QVERIFY2(progressText(dialog).startsWith(QString::fromUtf8("Searching…")) ||
                     progressText(dialog).startsWith("Searching:"),
                 qPrintable(progressText(dialog)));
        QVERIFY(stop->isEnabled());
        QVERIFY(!search->isEnabled());
        stop->click();
        // The search button comes back only when the stopped search has really ended, so the final
        // text is read after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(search->isEnabled(), 10000);
        QVERIFY2(progressText(dialog).startsWith("Stopped:"), qPrintable(progressText(dialog)));
        // How many rows a stopped search leaves depends on timing, so only their contents are
        // checked; an empty list passes too.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            QCOMPARE(list->topLevelItem(row)->text(2), QString("no session"));

        range->setText(QStringLiteral("127.0.5.0/29"));
        search->click();
        QTRY_VERIFY_WITH_TIMEOUT(progressText(dialog).startsWith("Done:"), 10000);
        QCOMPARE(progressText(dialog), QString("Done: 8 searched, 3 found"));
        QCOMPARE(list->topLevelItemCount(), 3);
        // The row is looked up by address, so the test does not depend on the order in which
        // devices were listed.
        QTreeWidgetItem* second = nullptr;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            QCOMPARE(item->text(2), QString("device"));
            QCOMPARE(item->text(5), QString("found.apn"));
            // The modem column names the type as the page does.
            QCOMPARE(item->text(4), QString("GPRS"));
            if (item->text(0) == QLatin1String("127.0.5.2"))
                second = item;
        }
        QVERIFY(second);
        // Must come before "Use": click() does nothing on a disabled button, and that button
        // starts out disabled.
        list->setCurrentItem(second);
        QUILLON_VERIFY_LABEL_IN_NAME(dialog);
        // Every control that shows text has an Alt letter of its own.
        QStringList letters;
        // Labels count only when they have a buddy, since their Alt letter moves the focus there;
        // other labels are passed over.
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            else
                continue;
            const qsizetype amp = text.indexOf('&');
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text + " has no Alt letter"));
            letters << text.at(amp + 1).toLower();
        }
        // The set drops duplicates, so equal sizes mean that no letter is used twice. Lower case
        // was applied first, as Alt letters do not tell "S" from "s".
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        in<QPushButton>(dialog, "UseButton")->click();

        // The dialog has to be gone from the window's children, not merely hidden; the wait gives
        // a deferred deletion time to happen.
        QTRY_VERIFY(!fixture.window->findChild<FindDevices*>());
        QVERIFY(fixture.control<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
        QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("EDTIP"))->text(), QString("127.0.5.2"));
        QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("EDTPort"))->text(),
                 QString::number(port));
        QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("EDTDeviceID"))->text(), QString("1"));
        QVERIFY(fixture.control<QLineEdit>(QStringLiteral("EDTIP"))->isEnabled());
    }
};

// The test class is defined in a .cpp with Q_OBJECT, so its generated moc code has to be included
// below it.
QTEST_MAIN(FindDevicesTest)
#include "tst_find_devices.moc"
