// SPDX-License-Identifier: GPL-3.0-or-later
// The result type: a value, or a problem with its text, never both.

#include "platform/Result.h"

#include <QStringList>
#include <QTest>
#include <memory>

using platform::Result;

class ResultTest : public QObject
{
    Q_OBJECT

  private slots:
    void valueHasNoProblem()
    {
        const Result<QStringList> result(QStringList{"a", "b"});
        QVERIFY(result.ok());
        QVERIFY(bool(result));
        QCOMPARE(result->size(), 2);
        QCOMPARE(*result, (QStringList{"a", "b"}));
        QVERIFY(result.problem().isEmpty());
    }

    void problemHasNoValue()
    {
        const auto result = Result<int>::failure(QStringLiteral("an empty target"));
        QVERIFY(!result.ok());
        QVERIFY(!result);
        QCOMPARE(result.problem(), QStringLiteral("an empty target"));
    }

    // A value that can only be moved is handed on, not copied.
    void valueMovesOut()
    {
        Result<std::unique_ptr<int>> result(std::make_unique<int>(7));
        const std::unique_ptr<int> taken = std::move(result).value();
        QCOMPARE(*taken, 7);
    }
};

QTEST_APPLESS_MAIN(ResultTest)
#include "tst_result.moc"
