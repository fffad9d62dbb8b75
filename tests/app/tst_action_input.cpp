// SPDX-License-Identifier: GPL-3.0-or-later
// While a device action runs the page stays as it was sent: typing, Alt
// letters of unavailable buttons, clicks and keys on lists and check boxes
// change nothing, the fields stay readable (read-only, not disabled), and
// what is saved after a success is what was written. Escape anywhere in the
// window, or Alt+T, stops a batch as "Stop" does, and the progress line
// then says where it stopped.

#include "device_action_fixture.h"
#include "wireless_fixture.h"

#include "app/BatchProgress.h"
#include "link/PunParam.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace app;
using namespace quillon::link;

namespace
{

using Action = DeviceAction;
enum class Press { EscapeInField, EscapeOnTabs, EscapeInList, AltT };

constexpr int ModemListSize = 17;

// What the user tries on the page while the action runs, and what it gave.
struct Tries {
    QString editText;
    bool editReadOnly = false;
    bool editEnabled = false;
    int listIndex = -2;
    bool checked = false;
};

Tries tryToChange(QLineEdit* edit, QComboBox* list, QAbstractButton* check)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->end(false);
    QTest::keyClicks(edit, "xy");
    // "&Set" and "&Close" are unavailable meanwhile.
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::mouseClick(list, Qt::LeftButton);
    QTest::mouseClick(check, Qt::LeftButton);
    check->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(check, Qt::Key_Space);
    return {edit->text(), edit->isReadOnly(), edit->isEnabled(), list->currentIndex(),
            check->isChecked()};
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Press)

class ActionInputTest : public QObject
{
    Q_OBJECT

  private slots:
    void pageStaysAsSent_data();
    void pageStaysAsSent();
    void altLetterWithoutOwnerTypesNothing();
    void stopFromTheKeyboard_data();
    void stopFromTheKeyboard();
};

void ActionInputTest::pageStaysAsSent_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("checkName");
    QTest::addColumn<QString>("savedKey");
    QTest::addColumn<QString>("savedValue");

    QTest::newRow("modem Set") << Action::Modem << "APNEdit"
                               << "CMBConnect"
                               << "CBAuthServer"
                               << "APN"
                               << "m2m.example";
    QTest::newRow("wireless Set") << Action::Wireless << "WirelessNetEdt"
                                  << "AuthenticationTypeCob"
                                  << "DisableRadio"
                                  << "Port" << QString();
    QTest::newRow("connect test") << Action::ConnectTest << "EDTDeviceID"
                                  << "CMBConnect"
                                  << "RadioButton2"
                                  << "DeviceID"
                                  << "1";
}

void ActionInputTest::pageStaysAsSent()
{
    QFETCH(Action, action);
    QFETCH(QString, editName);
    QFETCH(QString, listName);
    QFETCH(QString, checkName);
    QFETCH(QString, savedKey);
    QFETCH(QString, savedValue);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WirelessFixture fixture;
    fixture.openPage();
    QAbstractButton* start = prepareDeviceAction(action, fixture, terminal.port());
    if (savedValue.isNull())
        savedValue = QString::number(terminal.port());
    fixture.presenter.messages.clear();

    QLineEdit* edit = fixture.edit(editName);
    QComboBox* list = fixture.list(listName);
    auto* check = fixture.control<QAbstractButton>(checkName);
    const Tries before{edit->text(), true, true, list->currentIndex(), check->isChecked()};

    std::optional<Tries> during;
    const auto tryOnce = [&] {
        if (!during)
            during = tryToChange(edit, list, check);
    };
    QTimer probe;
    if (action == Action::ConnectTest) {
        // The link is open while its box is up.
        fixture.presenter.onPresent = [&](const platform::Message&) { tryOnce(); };
    } else {
        auto* label = fixture.control<QLabel>("BatchProgressLabel");
        probe.setInterval(2);
        connect(&probe, &QTimer::timeout, [label, &tryOnce] {
            // Once the batch is at its second entry, well under way.
            if (label->text().startsWith(QStringLiteral("Writing 2 of ")))
                tryOnce();
        });
        probe.start();
    }
    start->click();
    probe.stop();

    QVERIFY(during);
    QCOMPARE(during->editText, before.editText);
    QVERIFY(during->editReadOnly);
    QVERIFY(during->editEnabled);
    QCOMPARE(during->listIndex, before.listIndex);
    QCOMPARE(during->checked, before.checked);
    QCOMPARE(DeviceHandle, 0);

    // What the page shows is what the device got and what was saved.
    QCOMPARE(edit->text(), before.editText);
    QVERIFY(configLines(fixture.paths().optionsFile).contains(savedKey + "=" + savedValue));
    // Editable again once the action is over.
    QVERIFY(!edit->isReadOnly());
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_5);
    QVERIFY(edit->text().endsWith('5'));
}

// An Alt letter that no control takes is a shortcut that missed, never text.
void ActionInputTest::altLetterWithoutOwnerTypesNothing()
{
    WindowFixture fixture;
    openActiveWindow(fixture);
    QLineEdit* apn = fixture.control<QLineEdit>("APNEdit");
    apn->setText("m2m.example");
    apn->setFocus(Qt::OtherFocusReason);
    apn->end(false);
    QTest::keyClick(apn, Qt::Key_J, Qt::AltModifier);
    QTest::keyClick(apn, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(apn->text(), QString("m2m.example"));
    QTest::keyClick(apn, Qt::Key_X);
    QCOMPARE(apn->text(), QString("m2m.examplex"));
}

void ActionInputTest::stopFromTheKeyboard_data()
{
    QTest::addColumn<Press>("press");
    QTest::newRow("Escape in a field") << Press::EscapeInField;
    QTest::newRow("Escape on the tabs") << Press::EscapeOnTabs;
    QTest::newRow("Escape in a list") << Press::EscapeInList;
    QTest::newRow("Alt+T") << Press::AltT;
}

void ActionInputTest::stopFromTheKeyboard()
{
    QFETCH(Press, press);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WirelessFixture fixture;
    TLinkset& window = fixture.openPage();
    QAbstractButton* set = prepareDeviceAction(Action::Modem, fixture, terminal.port());
    fixture.presenter.messages.clear();

    auto* label = fixture.control<QLabel>("BatchProgressLabel");
    const QString inHand = BatchProgressStrip::entryText(2, ModemListSize, "ConnectMODEM");
    bool pressed = false;
    QTimer probe;
    probe.setInterval(2);
    connect(&probe, &QTimer::timeout, [&] {
        if (pressed || label->text() != inHand)
            return;
        pressed = true;
        QWidget* target = nullptr;
        switch (press) {
        case Press::EscapeInField:
            target = fixture.edit("APNEdit");
            break;
        case Press::EscapeOnTabs:
            target = fixture.control<QTabWidget>("PageControl1")->tabBar();
            break;
        case Press::EscapeInList:
            target = fixture.list("CMBModem");
            break;
        case Press::AltT:
            target = fixture.edit("EDTNum");
            break;
        }
        target->setFocus(Qt::OtherFocusReason);
        if (press == Press::AltT)
            QTest::keyClick(target, Qt::Key_T, Qt::AltModifier);
        else
            QTest::keyClick(target, Qt::Key_Escape);
    });
    QString progressAtTheBox;
    fixture.presenter.onPresent = [&](const platform::Message&) {
        progressAtTheBox = label->text();
    };
    probe.start();
    set->click();
    probe.stop();

    QVERIFY(pressed);
    QCOMPARE(described(fixture.presenter.messages), QStringList{"P:Set fail!"});
    QCOMPARE(progressAtTheBox, QString("Stopped after 2 of 17"));
    QCOMPARE(fixture.control<QLabel>("ActionOutcome")->text(), QString("Stopped after 2 of 17."));
    QVERIFY(fixture.control<QLabel>("ActionOutcome")->isVisible());
    QCOMPARE(DeviceHandle, 0);
    int writes = 0;
    for (const QString& step : steps(terminal.finalJournal()))
        writes += step.startsWith("12 ");
    QCOMPARE(writes, 2);
    // Escape is the controls' own again once the batch is over.
    QVERIFY(window.isVisible());
}

QTEST_MAIN(ActionInputTest)
#include "tst_action_input.moc"
