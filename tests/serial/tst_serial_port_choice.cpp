// SPDX-License-Identifier: GPL-3.0-or-later
// Which device COMn means and how the connection page shows serial ports,
// over port lists, stable names and port states made up per row.

#include "serial/SerialPortChoice.h"

#include <QTest>
#include <cerrno>

using namespace profile;

using platform::SerialPortInfo;
using platform::SerialPortState;
using platform::StableDeviceName;
using Names = QList<StableDeviceName>;
using States = QMap<QString, SerialPortState>;
using Variables = QMap<int, QString>;

// Checks four functions on made-up data: the stable name of a device, the meaning of a COM number,
// the list of ports and the status line. Ports, links, environment variables and the state probe
// all go in as arguments, so the rows need no serial hardware. Each slot ending in _data fills a
// table, and the slot it is named after runs once per row and fetches the columns by name. The
// three aliases are registered as meta-types so that they can be columns.
Q_DECLARE_METATYPE(Names)
Q_DECLARE_METATYPE(States)
Q_DECLARE_METATYPE(Variables)

namespace
{

// Ends in a slash so that a link's file name can be appended directly. The result serves as a
// string to compare; no row needs such a file to exist.
const QString ById = QStringLiteral("/dev/serial/by-id/");

// Ports not named in `states` are usable.
SerialPortProbeFunction probeFrom(const States& states)
{
    // The lambda keeps its own copy of the map, so the probe stays valid after the caller's
    // `states` is gone. With {"/dev/ttyS2", Absent} it answers Absent for ttyS2 and falls back to
    // Usable for ttyUSB0.
    return
        [states](const QString& device) { return states.value(device, SerialPortState::Usable); };
}

// The first port has all its details and the second has none, so the listing must also cope with
// empty fields: it shows "/dev/ttyACM0 - usable" without stray commas. The expected lists follow
// this order.
const QList<SerialPortInfo> TwoAdapters = {
    {"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A10K4ZQ1"},
    {"/dev/ttyACM0", "", "", ""},
};
// Links one of the two ports, so a listing has to offer ttyUSB0 by its link and ttyACM0 by its
// plain device name. The data slots call first() on this list, so it must not become empty.
const Names TwoAdapterNames = {
    {ById + "usb-FTDI_FT232R_USB_UART_A10K4ZQ1-if00-port0", "/dev/ttyUSB0"},
};

} // namespace

// Has no members and no init or cleanup slot: a row depends on its own columns and the constants
// above, not on the rows before it.
class SerialPortChoiceTest : public QObject
{
    Q_OBJECT

  private slots:
    void stableName_data();
    void stableName();
    void meaning_data();
    void meaning();
    void listing_data();
    void listing();
    void status_data();
    void status();
};

void SerialPortChoiceTest::stableName_data()
{
    // Values are streamed into a row in the order the columns are added here, and QFETCH must ask
    // for the same type under the same name.
    QTest::addColumn<QString>("device");
    QTest::addColumn<Names>("names");
    QTest::addColumn<QString>("saved");

    const QString ftdi = ById + "usb-FTDI_FT232R_USB_UART_A10K4ZQ1-if00-port0";
    const QString prolific = ById + "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
    QTest::newRow("no by-id directory: the device itself")
        << "/dev/ttyUSB0" << Names{} << "/dev/ttyUSB0";
    // The wanted link is second in the list, so it has to be found by its target and not by its
    // position.
    QTest::newRow("the adapter's link")
        << "/dev/ttyUSB1" << Names{{ftdi, "/dev/ttyUSB0"}, {prolific, "/dev/ttyUSB1"}} << prolific;
    QTest::newRow("links only of other adapters")
        << "/dev/ttyUSB2" << Names{{ftdi, "/dev/ttyUSB0"}, {prolific, "/dev/ttyUSB1"}}
        << "/dev/ttyUSB2";
    // usb-b comes first in the list, yet usb-a is saved: the order of the link names decides, so
    // the saved name does not change with the order in which links are read.
    QTest::newRow("two links to one device: the first by name")
        << "/dev/ttyUSB0"
        << Names{{ById + "usb-b", "/dev/ttyUSB0"}, {ById + "usb-a", "/dev/ttyUSB0"}}
        << ById + "usb-a";
    QTest::newRow("a built-in port has no link")
        << "/dev/ttyS0" << Names{{ftdi, "/dev/ttyUSB0"}} << "/dev/ttyS0";
}

// The way back covers devices without a link too: currentDevice("/dev/ttyS0", names) has to return
// its argument when no link has that name.
void SerialPortChoiceTest::stableName()
{
    QFETCH(QString, device);
    QFETCH(Names, names);
    QFETCH(QString, saved);
    QCOMPARE(stableDeviceName(device, names), saved);
    // What is saved finds the device again while the adapter is where it was.
    QCOMPARE(currentDevice(saved, names), device);
}

void SerialPortChoiceTest::meaning_data()
{
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Variables>("startUp");
    QTest::addColumn<QString>("device");
    // Carries ComPortMeaning::Source as an int, which spares registering the enum as a column
    // type; meaning() casts its result the same way.
    QTest::addColumn<int>("source");

    using Source = ComPortMeaning::Source;
    QTest::newRow("nothing: COM1 is ttyS0")
        << 1 << "" << Variables{} << "/dev/ttyS0" << int(Source::Default);
    // The default is the COM number less one, so 256, the highest number the status line accepts,
    // gives ttyS255.
    QTest::newRow("nothing: COM256 is ttyS255")
        << 256 << "" << Variables{} << "/dev/ttyS255" << int(Source::Default);
    QTest::newRow("a choice") << 3 << "/dev/ttyUSB0" << Variables{} << "/dev/ttyUSB0"
                              << int(Source::Choice);
    QTest::newRow("the environment wins over a choice")
        << 3 << "/dev/ttyUSB0" << Variables{{3, "/dev/ttyACM1"}} << "/dev/ttyACM1"
        << int(Source::Environment);
    QTest::newRow("the environment wins over the default")
        << 3 << "" << Variables{{3, "/dev/ttyACM1"}} << "/dev/ttyACM1" << int(Source::Environment);
    // Variables are looked up by COM number: key 4 is set while COM3 is asked for, so the choice
    // stands.
    QTest::newRow("a variable for another number changes nothing")
        << 3 << "/dev/ttyUSB0" << Variables{{4, "/dev/ttyACM1"}} << "/dev/ttyUSB0"
        << int(Source::Choice);
    // Key 2 exists but its value is empty. Testing for the key alone would give an empty device;
    // instead the default applies, 2 - 1 = 1, hence ttyS1.
    QTest::newRow("an empty variable names nothing")
        << 2 << "" << Variables{{2, ""}} << "/dev/ttyS1" << int(Source::Default);
}

void SerialPortChoiceTest::meaning()
{
    QFETCH(int, comNumber);
    QFETCH(QString, choice);
    QFETCH(Variables, startUp);
    QFETCH(QString, device);
    QFETCH(int, source);
    // The arguments stand in rising order of precedence: the number gives the default, a choice
    // overrides it, and a variable overrides both.
    const ComPortMeaning meaning = meaningOfComPort(comNumber, choice, startUp);
    QCOMPARE(meaning.device, device);
    QCOMPARE(int(meaning.source), source);
}

void SerialPortChoiceTest::listing_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Variables>("startUp");
    QTest::addColumn<States>("states");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("choices");
    // An index into `texts` and `choices`, which run in parallel. Index 0 is the default entry, or
    // the single entry when the environment decides.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("choosable");

    const QString ftdi = TwoAdapterNames.first().link;
    const QString ftdiText =
        "/dev/ttyUSB0 - FT232R USB UART, FTDI, serial number A10K4ZQ1 - usable";
    QTest::newRow("no choice: the default is selected")
        << "" << Variables{} << States{{"/dev/ttyS2", SerialPortState::Absent}}
        << QStringList{"Default: /dev/ttyS2 - not present", ftdiText, "/dev/ttyACM0 - usable"}
        << QStringList{"", ftdi, "/dev/ttyACM0"} << 0 << true;
    QTest::newRow("a choice saved by its link")
        << ftdi << Variables{} << States{}
        << QStringList{"Default: /dev/ttyS2 - usable", ftdiText, "/dev/ttyACM0 - usable"}
        << QStringList{"", ftdi, "/dev/ttyACM0"} << 1 << true;
    // The entry's own choice is the link, so comparing strings would not find "/dev/ttyUSB0". The
    // saved name has to be matched by device as well, or the port would appear unselected or
    // twice.
    QTest::newRow("a choice saved by its device name")
        << "/dev/ttyUSB0" << Variables{} << States{}
        << QStringList{"Default: /dev/ttyS2 - usable", ftdiText, "/dev/ttyACM0 - usable"}
        << QStringList{"", ftdi, "/dev/ttyACM0"} << 1 << true;
    // The state is filed under /dev/ttyUSB0 although that entry's choice is the link. The probe
    // must therefore be asked about the device; asked about the link it would answer Usable.
    QTest::newRow("states of the ports") << "/dev/ttyACM0" << Variables{}
                                         << States{{"/dev/ttyUSB0", SerialPortState::NoPermission},
                                                   {"/dev/ttyACM0", SerialPortState::InUse}}
                                         << QStringList{"Default: /dev/ttyS2 - usable",
                                                        "/dev/ttyUSB0 - FT232R USB UART, FTDI, "
                                                        "serial number A10K4ZQ1 - no permission",
                                                        "/dev/ttyACM0 - in use by another program"}
                                         << QStringList{"", ftdi, "/dev/ttyACM0"} << 2 << true;
    // The saved link matches neither port, so a fourth entry, index 3, carries it as both text and
    // choice. It resolves to no device, which is why its state is filed under the link itself.
    QTest::newRow("a saved adapter that is unplugged stays, marked")
        << ById + "usb-Gone-if00" << Variables{}
        << States{{ById + "usb-Gone-if00", SerialPortState::Absent}}
        << QStringList{"Default: /dev/ttyS2 - usable", ftdiText, "/dev/ttyACM0 - usable",
                       ById + "usb-Gone-if00 - not present"}
        << QStringList{"", ftdi, "/dev/ttyACM0", ById + "usb-Gone-if00"} << 3 << true;
    // The single entry has an empty choice although a link was saved, and its text gives no port
    // state.
    QTest::newRow("the environment decides: one entry, locked")
        << ftdi << Variables{{3, "/dev/ttyACM0"}} << States{}
        << QStringList{"COMMPRO_COM3 from the environment: /dev/ttyACM0"} << QStringList{""} << 0
        << false;
}

void SerialPortChoiceTest::listing()
{
    QFETCH(QString, choice);
    QFETCH(Variables, startUp);
    QFETCH(States, states);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, choices);
    QFETCH(int, selected);
    QFETCH(bool, choosable);

    // The COM number is fixed at 3. That is why the default entries name ttyS2 and the environment
    // row sets key 3.
    const SerialPortListing listing =
        listSerialPorts(3, choice, startUp, TwoAdapters, TwoAdapterNames, probeFrom(states));
    // Comparing whole lists also catches a missing or surplus entry, which a comparison entry by
    // entry could pass over.
    QStringList shownTexts, shownChoices;
    for (const SerialPortEntry& entry : listing.entries) {
        shownTexts << entry.text;
        shownChoices << entry.choice;
    }
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shownChoices, choices);
    QCOMPARE(listing.selected, selected);
    QCOMPARE(listing.choosable, choosable);
}

void SerialPortChoiceTest::status_data()
{
    // The number as typed, kept as text so that rows can hold input that is no number at all.
    QTest::addColumn<QString>("comText");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Variables>("startUp");
    QTest::addColumn<States>("states");
    // An errno value; 0 stands for no failed attempt.
    QTest::addColumn<int>("lastOpenError");
    QTest::addColumn<QString>("status");

    const QString ftdi = TwoAdapterNames.first().link;
    QTest::newRow("default, usable")
        << "1"
        << "" << Variables{} << States{} << 0 << "COM1: /dev/ttyS0 is present and usable";
    // A choice by link shows both names, the link and the device it leads to now. A choice by
    // device name has no such bracket.
    QTest::newRow("chosen adapter by its link, usable")
        << "3" << ftdi << Variables{} << States{} << 0
        << "COM3: " + ftdi + " (now /dev/ttyUSB0) is present and usable";
    QTest::newRow("not present") << "3"
                                 << "/dev/ttyUSB0" << Variables{}
                                 << States{{"/dev/ttyUSB0", SerialPortState::Absent}} << 0
                                 << "COM3: /dev/ttyUSB0 is not present: is the adapter plugged in?";
    QTest::newRow("no permission")
        << "3"
        << "/dev/ttyUSB0" << Variables{} << States{{"/dev/ttyUSB0", SerialPortState::NoPermission}}
        << 0
        << "COM3: No permission to open /dev/ttyUSB0: add your user to the dialout group (sudo "
           "usermod -aG dialout $USER) and log in again";
    QTest::newRow("in use") << "3"
                            << "/dev/ttyUSB0" << Variables{}
                            << States{{"/dev/ttyUSB0", SerialPortState::InUse}} << 0
                            << "COM3: /dev/ttyUSB0 is in use by another program";
    QTest::newRow("not a serial port")
        << "2"
        << "/tmp/notes.txt" << Variables{} << States{{"/tmp/notes.txt", SerialPortState::NotSerial}}
        << 0 << "COM2: /tmp/notes.txt is not a serial port";
    // The probe has to be asked about ttyACM1, the variable's device. Asked about the overridden
    // choice, ttyUSB0, it would answer Usable and the text would differ.
    QTest::newRow("from the environment")
        << "3"
        << "/dev/ttyUSB0" << Variables{{3, "/dev/ttyACM1"}}
        << States{{"/dev/ttyACM1", SerialPortState::Absent}} << 0
        << "COM3 (COMMPRO_COM3 from the environment): /dev/ttyACM1 is not present: is the "
           "adapter plugged in?";
    // The reason is built with qt_error_string() at run time because its wording comes from the
    // system and may be translated.
    QTest::newRow("usable from outside, but the library could not open it")
        << "3"
        << "/dev/ttyUSB0" << Variables{} << States{} << EBUSY
        << "COM3: /dev/ttyUSB0 looks usable, but the last attempt to open it failed: " +
               qt_error_string(EBUSY);
    // An error is passed here too, but the probe says Absent, so the text gives that state and
    // leaves the old error out.
    QTest::newRow("the library's reason gives way to what is seen now")
        << "3"
        << "/dev/ttyUSB0" << Variables{} << States{{"/dev/ttyUSB0", SerialPortState::Absent}}
        << ENOENT << "COM3: /dev/ttyUSB0 is not present: is the adapter plugged in?";
    // Read as decimal, not octal: "012" is 12, the label drops the zero, and the default device is
    // 12 - 1 = 11, ttyS11.
    QTest::newRow("leading zero") << "012"
                                  << "" << Variables{} << States{} << 0
                                  << "COM12: /dev/ttyS11 is present and usable";
    // Blanks are not trimmed away: the text is refused although the 12 inside is in range.
    QTest::newRow("blanks around the number")
        << " 12 "
        << "" << Variables{} << States{} << 0 << "COM port numbers run from 1 to 256";
    QTest::newRow("no number") << ""
                               << "" << Variables{} << States{} << 0
                               << "COM port numbers run from 1 to 256";
    QTest::newRow("zero") << "0"
                          << "" << Variables{} << States{} << 0
                          << "COM port numbers run from 1 to 256";
    // With the row for zero this pins both ends of the range: 0 and 257 are the nearest numbers
    // outside it.
    QTest::newRow("above 256") << "257"
                               << "" << Variables{} << States{} << 0
                               << "COM port numbers run from 1 to 256";
    // The digits before the stop are not taken as COM3; the text has to be a number as a whole.
    QTest::newRow("a full stop") << "3."
                                 << "" << Variables{} << States{} << 0
                                 << "COM port numbers run from 1 to 256";
}

void SerialPortChoiceTest::status()
{
    QFETCH(QString, comText);
    QFETCH(QString, choice);
    QFETCH(Variables, startUp);
    QFETCH(States, states);
    QFETCH(int, lastOpenError);
    QFETCH(QString, status);
    // Takes no port list, unlike listSerialPorts(): the status follows from the choice, the links
    // and the probe, even for a path that no list contains.
    QCOMPARE(serialPortStatus(comText, choice, startUp, TwoAdapterNames, probeFrom(states),
                              lastOpenError),
             status);
}

// Creates no application object, so the functions under test must work without one.
QTEST_APPLESS_MAIN(SerialPortChoiceTest)
#include "tst_serial_port_choice.moc"
