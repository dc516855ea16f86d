// The query's and the report's checks without a window: which message comes
// first when several inputs are wrong, and what reaches the arithmetic.
#include "growth/growth_query.h"
#include "growth/growth_report.h"
#include "platform/error.h"

#include <QTest>

using namespace growth;

class GrowthChecksTest : public QObject {
    Q_OBJECT

private slots:
    void query_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("texts"); // aptitude, attack, strength, level
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("answered");

        const QString result = QStringLiteral("你的珍兽成长为：");
        QTest::newRow("empty beats letters") << 0 << QStringList{"abc", "", "x", "y"} << QueryEmptyFieldMessage()
                                             << false;
        QTest::newRow("letters beat no pet") << 0 << QStringList{"1", "2", "x", "4"} << QueryNotANumberMessage()
                                             << false;
        QTest::newRow("exponent aptitude") << 1 << QStringList{"1e3", "1710", "5E1", "60"}
                                           << result + QStringLiteral("卓越") << true;
        QTest::newRow("exponent attack") << 1 << QStringList{"1000", "1e3", "50", "60"} << QueryNotANumberMessage()
                                         << false;
        QTest::newRow("no selection at all") << -1 << QStringList{"1000", "1710", "50", "60"} << QueryNoPetMessage()
                                             << false;
        QTest::newRow("data error is an answer") << 1 << QStringList{"1000", "2500", "50", "60"}
                                                 << result + DataErrorText() << true;
    }

    void query()
    {
        QFETCH(int, category);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(bool, answered);
        const GrowthQueryOutcome outcome =
            RunGrowthQuery(kStandardThresholds, {category, texts[0], texts[1], texts[2], texts[3]});
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.answered, answered);
    }

    void report_data()
    {
        QTest::addColumn<int>("carryLevel");
        QTest::addColumn<QStringList>("texts"); // type, aptitude, attack, strength, level
        QTest::addColumn<QString>("message");

        QTest::newRow("blank type is filled in") << 1 << QStringList{" ", "1000", "1710", "50", "60"} << QString();
        QTest::newRow("empty beats letters") << 0 << QStringList{"x", "abc", "", "50", "60"}
                                             << ReportIncompleteMessage();
        QTest::newRow("exponent is not whole") << 1 << QStringList{"x", "1e3", "1710", "50", "60"}
                                               << ReportNotANumberMessage();
        QTest::newRow("beyond 32 bits") << 1 << QStringList{"x", "1000", "1710", "50", "2147483648"}
                                        << ReportNotANumberMessage();
        QTest::newRow("no carry level") << 0 << QStringList{"x", "1000", "1710", "50", "60"} << ReportNoPetMessage();
    }

    void report()
    {
        QFETCH(int, carryLevel);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        const GrowthReportOutcome outcome = BuildGrowthReport(
            {carryLevel, QStringLiteral("5级可携带"), texts[0], texts[1], texts[2], texts[3], texts[4],
             QStringLiteral("普通")});
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.lines.size(), message.isEmpty() ? 11 : 0);
    }

    void arithmeticErrorsReachTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(platform::Error,
                                 RunGrowthQuery(kStandardThresholds, {1, "1000", "1710", "50", "0"}));
        QVERIFY_THROWS_EXCEPTION(platform::Error,
                                 BuildGrowthReport({1, "5级可携带", "x", "1000", "600", "50", "0", "普通"}));
    }
};

QTEST_GUILESS_MAIN(GrowthChecksTest)
#include "growth_checks_test.moc"
