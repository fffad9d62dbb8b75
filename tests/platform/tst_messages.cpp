// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace platform;

// Checks the path from a show function or a caught exception to the message the user gets. A
// recorder takes the place of the real presenter: init() installs it before each row and cleanup()
// removes it, so the tests read back kind, caption and text without a window. makeMessageBox() is
// tested apart from that, on the box it returns.
Q_DECLARE_METATYPE(platform::MessageKind)

namespace
{

enum class Show { Information, Plain, Warning, Error };

// Turns a table value into the matching call. Only the warning takes a caption from its caller,
// which is why its row expects "notice" and not a fixed caption.
void showAs(Show how, const QString& text)
{
    switch (how) {
    case Show::Information:
        return showInformation(text);
    case Show::Plain:
        return showPlain(text);
    case Show::Warning:
        return showWarning(QStringLiteral("notice"), text);
    case Show::Error:
        return showError(text);
    }
}

} // namespace

Q_DECLARE_METATYPE(Show)

class TestMessages : public QObject
{
    Q_OBJECT

  private slots:
    void init() { setMessagePresenter(&recorder_); }
    void cleanup()
    {
        // The presenter is unhooked before the recorder is reset. The reset also drops the
        // onPresent callback, which in kinds() refers to a local variable that is gone by now.
        setMessagePresenter(nullptr);
        recorder_ = {};
    }

    void kinds_data();
    void kinds();
    void messageBox_data();
    void messageBox();
    void errorReport_data();
    void errorReport();

  private:
    RecordingPresenter recorder_;
};

void TestMessages::kinds_data()
{
    QTest::addColumn<Show>("how");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("caption");

    QTest::newRow("information") << Show::Information << MessageKind::Information << "Information";
    QTest::newRow("plain") << Show::Plain << MessageKind::Plain << "Quillon";
    QTest::newRow("warning") << Show::Warning << MessageKind::Warning << "notice";
    QTest::newRow("error") << Show::Error << MessageKind::Error << "Quillon";
}

// The recorder keeps the original text, carriage returns and all.
void TestMessages::kinds()
{
    QFETCH(Show, how);
    QFETCH(MessageKind, kind);
    QFETCH(QString, caption);

    int seenWhileUp = 0;
    // Counts the callback's runs, so the test also shows that it fires exactly once per message.
    recorder_.onPresent = [&](const Message&) { ++seenWhileUp; };
    const QString text = QStringLiteral("done\r\rnext");
    showAs(how, text);

    QCOMPARE(recorder_.messages.size(), 1);
    QCOMPARE(recorder_.messages[0].kind, kind);
    QCOMPARE(recorder_.messages[0].caption, caption);
    QCOMPARE(recorder_.messages[0].text, text);
    QCOMPARE(seenWhileUp, 1);
}

void TestMessages::messageBox_data()
{
    QTest::addColumn<MessageKind>("kind");
    // The icon travels as an int, so its enum needs no metatype declaration of its own.
    QTest::addColumn<int>("icon");

    QTest::newRow("information") << MessageKind::Information << int(QMessageBox::Information);
    QTest::newRow("plain") << MessageKind::Plain << int(QMessageBox::NoIcon);
    QTest::newRow("warning") << MessageKind::Warning << int(QMessageBox::Warning);
    QTest::newRow("error") << MessageKind::Error << int(QMessageBox::Critical);
}

void TestMessages::messageBox()
{
    QFETCH(MessageKind, kind);
    QFETCH(int, icon);

    // Each carriage return must become a line feed, so "a\r\r" turns into "a\n\n". The tags must
    // stay visible as typed, hence the check for plain text format below.
    const auto box =
        makeMessageBox({kind, QStringLiteral("caption"), QStringLiteral("a\r\r<b>b</b>")});
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(box->windowTitle(), QStringLiteral("caption"));
    QCOMPARE(box->text(), QStringLiteral("a\n\n<b>b</b>"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    // defaultButton() returns a QPushButton pointer and button() a QAbstractButton pointer;
    // QCOMPARE needs both sides to have one type.
    QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
}

void TestMessages::errorReport_data()
{
    QTest::addColumn<int>("thrown"); // 0 AppError, 1 other std::exception, 2 not an exception
    QTest::addColumn<QString>("text");

    QTest::newRow("own error") << 0 << "Ip is error ,please reimport!";
    QTest::newRow("standard exception") << 1 << "bad thing";
    QTest::newRow("anything else") << 2 << "An unexpected error occurred.";
}

void TestMessages::errorReport()
{
    QFETCH(int, thrown);
    QFETCH(QString, text);

    // reportErrors() must swallow whatever the callable throws: an exception that got out would
    // end the test before the checks below.
    reportErrors([&] {
        if (thrown == 0)
            throw IpError();
        if (thrown == 1)
            throw std::runtime_error("bad thing");
        // An int does not derive from std::exception, so it carries no text and the fixed sentence
        // in the table is expected.
        throw 42;
    });

    QCOMPARE(recorder_.messages.size(), 1);
    QCOMPARE(recorder_.messages[0].kind, MessageKind::Error);
    QCOMPARE(recorder_.messages[0].caption, QStringLiteral("Quillon"));
    QCOMPARE(recorder_.messages[0].text, text);
}

// QMessageBox is a widget and needs a QApplication, so the variant without a GUI would not do
// here.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
