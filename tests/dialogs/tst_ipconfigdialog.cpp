// SPDX-License-Identifier: GPL-3.0-or-later
#include "IpConfigTestDirectory.h"
#include "dialogs/IPConfig.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace dialogs;

namespace
{

// What an edit displays when nothing is entered: four groups of three blanks with their dots, 15
// characters. The tests compare displayed texts blank for blank, so the spacing in the expected
// strings counts.
const QString Empty = QStringLiteral("   .   .   .   ");
// Expected when a field is blank or has octets missing; the next text is for an octet above 255.
// Both are compared letter by letter.
const QString Vice = QStringLiteral("Ip is vice,please reimport!");
const QString Bad = QStringLiteral("Ip is error ,please reimport!");
const QString Reserved = QStringLiteral("Do not set first octet of address to 255 or 127!");

// Ends the program when no control has this name and type, so the tests can use the result without
// a null check.
template <typename T> T* child(QWidget* dialog, const char* name)
{
    auto* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QLineEdit* edit(QWidget* dialog, const char* name)
{
    return child<QLineEdit>(dialog, name);
}

// Hidden dialogs are left out, so a dialog that is closed but not yet deleted no longer counts.
QList<TIPconfigFrm*> topLevelDialogs()
{
    QList<TIPconfigFrm*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<TIPconfigFrm*>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    return dialogs;
}

} // namespace

// Drives the IP dialog with a temporary folder and a recording message presenter, so that messages
// are collected in a list instead of opening a box that waits for a click. init() and cleanup()
// put both in place and take them away around each test, and around each row of a table. In
// between, a test shows a dialog, edits or moves the focus, and then checks the messages, the
// focus and the file.
class IpConfigDialogTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void showRestoresStoredChoice_data();
    void showRestoresStoredChoice();
    void okWithDhcpWritesOnlyTheChoice();
    void okWithFixedAddressStoresTextsAsShown();
    void okRefusesBadFixedAddress_data();
    void okRefusesBadFixedAddress();
    void unwritableFileKeepsDialogOpen_data();
    void unwritableFileKeepsDialogOpen();
    void leavingAddressOffersDefaultMask_data();
    void leavingAddressOffersDefaultMask();
    void leavingAddressKeepsExistingMask();
    void leavingMaskOrGatewayChecksIt_data();
    void leavingMaskOrGatewayChecksIt();
    void twoBadEditsDoNotBounceTheFocus();
    void focusLeavingTheDialogRunsNoCheck();
    void openedDialogsCloseWithoutSaving();

  private:
    QPointer<TIPconfigFrm> showDialog();
    QPointer<TIPconfigFrm> showFixedAddressDialog();
    QStringList messageTexts() const;
    void leave(QLineEdit* from, QWidget* to);

    // Held by pointer so that each test gets a new, empty folder: the object is made in init() and
    // destroyed in cleanup().
    std::unique_ptr<IpConfigTestDirectory> dir;
    // One recorder for the whole run, so init() has to clear what the test before left in it.
    platform::RecordingPresenter presenter;
    // Becomes null by itself when the dialog is deleted. The tests rely on this to see that OK
    // closed and freed it.
    QPointer<TIPconfigFrm> dialog;
};

void IpConfigDialogTest::init()
{
    dir = std::make_unique<IpConfigTestDirectory>();
    QVERIFY(dir->isValid());
    presenter.messages.clear();
    // The hook may hold a lambda that refers to local variables of an earlier test, so it must not
    // survive into the next one.
    presenter.onPresent = nullptr;
    platform::setMessagePresenter(&presenter);
}

void IpConfigDialogTest::cleanup()
{
    // Often null by now, because the dialog deleted itself after OK; deleting a null pointer does
    // nothing.
    delete dialog;
    closeAllIpConfigDialogs();
    // Runs the event loop until no dialog is visible. Only then are the presenter and the folder
    // given back, so a late message still goes to the recorder and a late write to the temporary
    // folder.
    QTRY_VERIFY(topLevelDialogs().isEmpty());
    platform::setMessagePresenter(nullptr);
    dir.reset();
}

QPointer<TIPconfigFrm> IpConfigDialogTest::showDialog()
{
    dialog = new TIPconfigFrm;
    dialog->show();
    // The focus tests need an active window. This only warns, so that tests that do not depend on
    // the focus can still run where no window becomes active.
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("the dialog did not become active");
    return dialog;
}

// Without a stored choice the dialog opens on DHCP with the address group disabled, and a disabled
// edit cannot take the focus. The click on the radio button enables the group first.
QPointer<TIPconfigFrm> IpConfigDialogTest::showFixedAddressDialog()
{
    showDialog();
    child<QRadioButton>(dialog, "AssignIPRadio")->click();
    return dialog;
}

QStringList IpConfigDialogTest::messageTexts() const
{
    QStringList texts;
    for (const platform::Message& message : presenter.messages)
        texts.append(message.text);
    return texts;
}

// Moves the focus the way a user leaves a field. The checks run while setFocus() is still working,
// so messages and the final focus can be read as soon as this returns. The first comparison makes
// sure that the edit really had the focus to lose; if it fails, only this helper returns early,
// though the test is marked as failed.
void IpConfigDialogTest::leave(QLineEdit* from, QWidget* to)
{
    from->setFocus();
    QCOMPARE(QApplication::focusWidget(), from);
    to->setFocus();
}

void IpConfigDialogTest::showRestoresStoredChoice_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("texts");

    // Shared tail of the rows below; each puts its own section line and IPRadio value in front.
    const QByteArray stored = "IPaddress=10 .1  .2  .3\nsubMask=255.0  .0  .0\n"
                              "GateWay=10 .1  .2  .254\n";
    // Empty content stands for a missing file, because the test then writes none.
    QTest::newRow("no file") << QByteArray() << false << QStringList{Empty, Empty, Empty};
    // The file has no trailing blanks, the display fills them in: "10 .1  .2  .3" has 13
    // characters and is shown with two more to make 15.
    QTest::newRow("fixed address")
        << "[Config]\nIPRadio=1\n" + stored << true
        << QStringList{"10 .1  .2  .3  ", "255.0  .0  .0  ", "10 .1  .2  .254"};
    // The old address is still in the file, but with DHCP chosen it is not shown.
    QTest::newRow("DHCP over an old address")
        << "[Config]\nIPRadio=0\n" + stored << false << QStringList{Empty, Empty, Empty};
    // Only "1" selects the fixed address; a value such as 2, or an empty one as in the next row,
    // falls back to DHCP.
    QTest::newRow("unknown choice")
        << "[Config]\nIPRadio=2\n" + stored << false << QStringList{Empty, Empty, Empty};
    QTest::newRow("empty choice") << "[Config]\nIPRadio=\n" + stored << false
                                  << QStringList{Empty, Empty, Empty};
}

void IpConfigDialogTest::showRestoresStoredChoice()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, fixed);
    QFETCH(QStringList, texts);
    if (!ini.isEmpty())
        dir->writeIni(ini);

    showDialog();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("IPconfig"));
    QCOMPARE(child<QRadioButton>(dialog, "AutoGetIPRadio")->isChecked(), !fixed);
    QCOMPARE(child<QRadioButton>(dialog, "AssignIPRadio")->isChecked(), fixed);
    QCOMPARE(child<QGroupBox>(dialog, "AssignIPGroup")->isEnabled(), fixed);
    // Uses displayText() because text() leaves out the blanks of an input mask, and the blanks are
    // part of what is checked.
    QCOMPARE((QStringList{edit(dialog, "IPAddressEdt")->displayText(),
                          edit(dialog, "SubnetMaskEdt")->displayText(),
                          edit(dialog, "GateWayEdt")->displayText()}),
             texts);
    QVERIFY(presenter.messages.isEmpty());
}

void IpConfigDialogTest::okWithDhcpWritesOnlyTheChoice()
{
    // Starts from a stored fixed address, so that the test can tell an untouched address from one
    // that was cleared.
    dir->writeIni("[Config]\nIPRadio=1\nIPaddress=10 .1  .2  .3\n");
    showDialog();
    child<QRadioButton>(dialog, "AutoGetIPRadio")->click();
    QVERIFY(!child<QGroupBox>(dialog, "AssignIPGroup")->isEnabled());

    child<QPushButton>(dialog, "SetIP")->click();

    // The dialog is freed through the event loop after OK, which QTRY_VERIFY keeps running until
    // the pointer turns null.
    QTRY_VERIFY(!dialog);
    QString address, mask, gateway, choice;
    LoadIpConfig(address, mask, gateway, choice);
    QCOMPARE(choice, QStringLiteral("0"));
    // Choosing DHCP changes the choice from 1 to 0 and leaves the stored address alone.
    QCOMPARE(address, QStringLiteral("10 .1  .2  .3"));
    QVERIFY(presenter.messages.isEmpty());
}

void IpConfigDialogTest::okWithFixedAddressStoresTextsAsShown()
{
    showFixedAddressDialog();
    edit(dialog, "IPAddressEdt")->setText("10.1.2.3");
    edit(dialog, "SubnetMaskEdt")->setText("255.0.0.0");
    edit(dialog, "GateWayEdt")->setText("10.1.2.254");
    edit(dialog, "GateWayEdt")->setFocus();

    QTest::keyClick(edit(dialog, "GateWayEdt"), Qt::Key_Return); // OK is the default button

    QTRY_VERIFY(!dialog);
    QString address, mask, gateway, choice;
    LoadIpConfig(address, mask, gateway, choice);
    // The file keeps the edits' own texts; reading drops only the trailing blanks.
    QCOMPARE((QStringList{address, mask, gateway, choice}),
             (QStringList{"10 .1  .2  .3", "255.0  .0  .0", "10 .1  .2  .254", "1"}));
    QVERIFY(presenter.messages.isEmpty());
}

// Each row has a single bad field among good ones, so that message and focus can be traced to it.
void IpConfigDialogTest::okRefusesBadFixedAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("badEdit");
    QTest::addColumn<QString>("message");

    QTest::newRow("blank address") << ""
                                   << "255.0.0.0"
                                   << "10.0.0.1"
                                   << "IPAddressEdt" << Vice;
    // 256 is one above the largest octet. The field is complete, so this is the error text and not
    // the one for blank fields.
    QTest::newRow("address too big") << "256.1.1.1"
                                     << "255.0.0.0"
                                     << "10.0.0.1"
                                     << "IPAddressEdt" << Bad;
    // Two octets are given and two are left blank; a partly filled field gets the same message as
    // an empty one.
    QTest::newRow("partial mask") << "10.0.0.2"
                                  << "255.0"
                                  << "10.0.0.1"
                                  << "SubnetMaskEdt" << Vice;
    QTest::newRow("blank gateway") << "10.0.0.2"
                                   << "255.0.0.0"
                                   << ""
                                   << "GateWayEdt" << Vice;
}

void IpConfigDialogTest::okRefusesBadFixedAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, badEdit);
    QFETCH(QString, message);
    showFixedAddressDialog();
    edit(dialog, "IPAddressEdt")->setText(address);
    edit(dialog, "SubnetMaskEdt")->setText(mask);
    edit(dialog, "GateWayEdt")->setText(gateway);

    child<QPushButton>(dialog, "SetIP")->click();

    // Exactly one message: putting the focus into the bad edit must not set off a second check on
    // the way.
    QCOMPARE(messageTexts(), QStringList{message});
    // The fields are checked before anything is written, so a refusal does not even create the
    // file.
    QVERIFY(!QFile::exists(dir->iniPath()));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit(dialog, qPrintable(badEdit)));
}

void IpConfigDialogTest::unwritableFileKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("dhcp");
    // Both choices end in a write, so both have to survive its failure.
    QTest::newRow("DHCP") << true;
    QTest::newRow("fixed address") << false;
}

void IpConfigDialogTest::unwritableFileKeepsDialogOpen()
{
    QFETCH(bool, dhcp);
    // A regular file where the directory should be: no write can succeed, not even as root.
    const QString notADirectory = dir->moveOntoRegularFile();
    QVERIFY(!notADirectory.isEmpty());
    showFixedAddressDialog();
    if (dhcp) {
        child<QRadioButton>(dialog, "AutoGetIPRadio")->click();
    } else {
        edit(dialog, "IPAddressEdt")->setText("10.1.2.3");
        edit(dialog, "SubnetMaskEdt")->setText("255.0.0.0");
        edit(dialog, "GateWayEdt")->setText("10.1.2.254");
    }

    child<QPushButton>(dialog, "SetIP")->click();

    QCOMPARE(presenter.messages.size(), 1);
    QCOMPARE(presenter.messages.first().kind, platform::MessageKind::Error);
    // The message names the full path that was tried, with the blocking file in the place of the
    // folder.
    QCOMPARE(presenter.messages.first().text,
             QStringLiteral("Unable to write to %1/IPconfig.ini").arg(notADirectory));
    // A dialog that had asked for deletion would still look alive until the event loop ran.
    // Delivering the pending deletions now makes the next check mean that none was asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog && dialog->isVisible());
}

void IpConfigDialogTest::leavingAddressOffersDefaultMask_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("10") << "10.0.0.1"
                        << "255.0  .0  .0  " << QStringList();
    // Mask and message together: the first octet is enough to offer a mask, while the three blank
    // ones still make the address incomplete.
    QTest::newRow("single digit 1") << "1"
                                    << "255.0  .0  .0  " << QStringList{Vice};
    QTest::newRow("172") << "172.16.0.1"
                         << "255.255.0  .0  " << QStringList();
    QTest::newRow("192") << "192.168.0.1"
                         << "255.255.255.0  " << QStringList();
    QTest::newRow("223") << "223.1.1.1"
                         << "255.255.255.0  " << QStringList();
    // A first octet without a default mask is no error by itself, so no message is expected.
    QTest::newRow("0") << "0.1.1.1" << Empty << QStringList();
    QTest::newRow("224") << "224.1.1.1" << Empty << QStringList();
    QTest::newRow("250") << "250.1.1.1" << Empty << QStringList();
    QTest::newRow("blank address") << "" << Empty << QStringList{Vice};
    // All four octets are in range here. 127 and 255 as first octet are refused by a rule of their
    // own, with their own text.
    QTest::newRow("127") << "127.0.0.1" << Empty << QStringList{Reserved};
    QTest::newRow("255") << "255.1.1.1" << Empty << QStringList{Reserved};
}

void IpConfigDialogTest::leavingAddressOffersDefaultMask()
{
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QStringList, messages);
    showFixedAddressDialog();
    QLineEdit* addressEdit = edit(dialog, "IPAddressEdt");
    addressEdit->setText(address);

    // Goes to the gateway and not to the mask, so the mask is filled without its edit ever having
    // had the focus.
    leave(addressEdit, edit(dialog, "GateWayEdt"));

    QCOMPARE(edit(dialog, "SubnetMaskEdt")->displayText(), mask);
    QCOMPARE(messageTexts(), messages);
    // A refused address takes the focus back, even in the row where a mask was offered.
    if (!messages.isEmpty())
        QCOMPARE(QApplication::focusWidget(), addressEdit);
    if (messages == QStringList{Reserved}) {
        QCOMPARE(presenter.messages.first().kind, platform::MessageKind::Warning);
        QCOMPARE(presenter.messages.first().caption, QStringLiteral("notice"));
    }
}

void IpConfigDialogTest::leavingAddressKeepsExistingMask()
{
    showFixedAddressDialog();
    edit(dialog, "SubnetMaskEdt")->setText("255.255.255.128");
    edit(dialog, "IPAddressEdt")->setText("10.0.0.1");

    leave(edit(dialog, "IPAddressEdt"), edit(dialog, "GateWayEdt"));

    QCOMPARE(edit(dialog, "SubnetMaskEdt")->displayText(), QStringLiteral("255.255.255.128"));
    QVERIFY(presenter.messages.isEmpty());
}

void IpConfigDialogTest::leavingMaskOrGatewayChecksIt_data()
{
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("good mask") << "SubnetMaskEdt"
                               << "255.255.0.0" << QStringList();
    QTest::newRow("blank mask") << "SubnetMaskEdt"
                                << "" << QStringList{Vice};
    QTest::newRow("good gateway") << "GateWayEdt"
                                  << "10.0.0.1" << QStringList();
    // 300 is above 255 in the last octet, which shows that the range check does not stop at the
    // first one.
    QTest::newRow("gateway too big") << "GateWayEdt"
                                     << "10.0.0.300" << QStringList{Bad};
}

void IpConfigDialogTest::leavingMaskOrGatewayChecksIt()
{
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    showFixedAddressDialog();
    QLineEdit* left = edit(dialog, qPrintable(editName));
    left->setText(text);
    // A button as the next stop has no address check of its own, so each message comes from the
    // edit that was left.
    QWidget* next = child<QPushButton>(dialog, "SetIP");

    leave(left, next);

    QCOMPARE(messageTexts(), messages);
    // A good value lets the focus go on; a bad one brings it back to the edit.
    QCOMPARE(QApplication::focusWidget(), messages.isEmpty() ? next : left);
}

// Both edits are blank, so each would fail its check. When the address takes the focus back, the
// gateway loses it in turn; if that counted as leaving the gateway, the two would call each other
// without end.
void IpConfigDialogTest::twoBadEditsDoNotBounceTheFocus()
{
    showFixedAddressDialog();
    QLineEdit* address = edit(dialog, "IPAddressEdt");
    QLineEdit* gateway = edit(dialog, "GateWayEdt");
    // Should the checks chase each other, end the chase after a while so the
    // test fails instead of recursing without end.
    presenter.onPresent = [&](const platform::Message&) {
        // Three messages are expected, so 20 is reached only in a chase. Filling both edits with
        // good addresses lets the checks pass and the recursion unwind.
        if (presenter.messages.size() > 20) {
            address->setText("10.0.0.1");
            gateway->setText("10.0.0.2");
        }
    };

    address->setFocus();
    for (int move = 0; move < 3; ++move) {
        gateway->setFocus(); // the address check fails and takes the focus back
        QCOMPARE(QApplication::focusWidget(), address);
    }

    // One message per move, all from the address: the gateway ran no check when it lost the focus.
    QCOMPARE(messageTexts(), (QStringList{Vice, Vice, Vice}));
}

void IpConfigDialogTest::focusLeavingTheDialogRunsNoCheck()
{
    showFixedAddressDialog();
    QLineEdit* address = edit(dialog, "IPAddressEdt");
    // The address is blank and would bring up a message if it were checked now. Switching to
    // another window is not leaving the field, so the user can look something up first.
    address->setFocus();
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);

    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Shows that the focus did move to the other window; otherwise the empty message list would
    // prove nothing.
    QCOMPARE(QApplication::focusWidget(), otherEdit);

    QVERIFY(presenter.messages.isEmpty());
}

void IpConfigDialogTest::openedDialogsCloseWithoutSaving()
{
    openIpConfigDialog();
    // Called twice to show that a second dialog opens beside the first instead of reusing it.
    openIpConfigDialog();
    const QList<TIPconfigFrm*> opened = topLevelDialogs();
    QCOMPARE(opened.size(), 2);
    for (TIPconfigFrm* each : opened) {
        QVERIFY(!each->parent());
        QVERIFY(!each->isModal());
        // Gives each dialog something unsaved, so that the missing file at the end means the edits
        // were dropped.
        child<QRadioButton>(each, "AssignIPRadio")->click();
        edit(each, "IPAddressEdt")->setText("10.0.0.1");
    }

    closeAllIpConfigDialogs();

    // Taken before the event loop runs again. The wait in the next line lets pending deletions
    // happen, and these pointers turn null when they do.
    QPointer<TIPconfigFrm> first = opened[0], second = opened[1];
    QTRY_VERIFY(!first && !second); // freed, not just hidden
    QVERIFY(!QFile::exists(dir->iniPath()));
}

// Supplies main() with a QApplication and runs the test slots, with init() before and cleanup()
// after each.
QTEST_MAIN(IpConfigDialogTest)
#include "tst_ipconfigdialog.moc"
