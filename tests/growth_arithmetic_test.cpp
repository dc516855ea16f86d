// The growth formula and the grade scale, without any window.
#include "growth/growth_arithmetic.h"
#include "platform/conversions.h"
#include "platform/error.h"

#include <QTest>

using growth::ClassifyGrowth;
using growth::ComputeGrowthValue;
using growth::kStandardThresholds;
using growth::RoundToFourPlaces;

namespace {

// The platform::Error messages for the three floating-point faults. They are compared whole, so
// the texts must match word for word.
const QString kDivisionByZero = QStringLiteral("Floating point division by zero");
const QString kInvalidOperation = QStringLiteral("Invalid floating point operation");
const QString kOverflow = QStringLiteral("Floating point overflow");

// The platform::Error message `body` raises, or "" when it raises none.
template <typename Body>
QString ErrorOf(Body body)
{
    // Only platform::Error is caught; any other exception escapes and fails the test. A body that
    // raises nothing yields "", which matches the rows whose error column is empty.
    try {
        body();
    } catch (const platform::Error &error) {
        return error.message();
    }
    return {};
}

} // namespace

class GrowthArithmeticTest : public QObject {
    Q_OBJECT

private slots:
    // From the four numbers and the pet class to the grade, as the query runs it.
    void growthAndGrade_data()
    {
        QTest::addColumn<double>("aptitude");
        QTest::addColumn<int>("attack");
        QTest::addColumn<double>("strength");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("category");
        // Compared as platform::FloatToStr prints the value, so 15 reads "15"; the column is "" on
        // rows that expect an error.
        QTest::addColumn<QString>("growthValue"); // as FloatToStr prints it
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("error");

        const QString common = QStringLiteral("普通");
        const QString excellent = QStringLiteral("优秀");
        const QString outstanding = QStringLiteral("杰出");
        const QString superb = QStringLiteral("卓越");
        const QString perfect = QStringLiteral("完美");
        const QString dataError = growth::DataErrorText();

        // Base attack 600 with aptitude 1000, strength 50, level 60; divisor 15.
        QTest::newRow("negative growth") << 1000.0 << 500 << 50.0 << 60 << 1 << "-1.6667" << common << "";
        QTest::newRow("scaled 1") << 1000.0 << 1500 << 50.0 << 60 << 1 << "15" << common << "";
        QTest::newRow("scaled 1.08") << 1000.0 << 1572 << 50.0 << 60 << 1 << "16.2" << excellent << "";
        QTest::newRow("scaled 1.15") << 1000.0 << 1635 << 50.0 << 60 << 1 << "17.25" << outstanding << "";
        QTest::newRow("scaled 1.2333") << 1000.0 << 1710 << 50.0 << 60 << 1 << "18.5" << superb << "";
        QTest::newRow("scaled 1.6") << 1000.0 << 2040 << 50.0 << 60 << 1 << "24" << perfect << "";
        // A scaled value of exactly 2 is still graded; only values above 2 give the data-error
        // text.
        QTest::newRow("scaled exactly 2") << 1000.0 << 2400 << 50.0 << 60 << 1 << "30" << perfect << "";
        QTest::newRow("scaled 2.1111") << 1000.0 << 2500 << 50.0 << 60 << 1 << "31.6667" << dataError << "";
        // Here the growth is divided by 18, not 15: 18.5 / 18 = 1.0278, below every threshold.
        QTest::newRow("class 2 scales 18.5 to 1.0278") << 1000.0 << 1710 << 50.0 << 60 << 2 << "18.5" << common << "";

        // The same growth value earns a lower grade in a higher class.
        QTest::newRow("18.3333 class 1") << 1500.0 << 2800 << 100.0 << 60 << 1 << "18.3333" << superb << "";
        QTest::newRow("18.3333 class 2") << 1500.0 << 2800 << 100.0 << 60 << 2 << "18.3333" << common << "";
        QTest::newRow("18.3333 class 10") << 1500.0 << 2800 << 100.0 << 60 << 10 << "18.3333" << common << "";
        // Rounded before scaling (1.2131), and decimal strength.
        QTest::newRow("18.1958") << 1500.0 << 2800 << 100.5 << 60 << 1 << "18.1958" << superb << "";
        // A negative level makes the growth −18.5, which sits under the lowest threshold.
        QTest::newRow("negative level") << 1000.0 << 1710 << 50.0 << -60 << 1 << "-18.5" << common << "";

        // Classes 0 and 11 get no grade at all, while classes 1, 2 and 10 do.
        QTest::newRow("class 0") << 1000.0 << 1710 << 50.0 << 60 << 0 << "18.5" << "" << "";
        QTest::newRow("class 11") << 1000.0 << 1710 << 50.0 << 60 << 11 << "18.5" << "" << "";

        // A nonzero surplus over level 0 divides by zero, while 0 / 0 in the next row is an
        // invalid operation.
        QTest::newRow("level 0") << 1000.0 << 1710 << 50.0 << 0 << 1 << "" << "" << kDivisionByZero;
        QTest::newRow("level 0, no surplus") << 1000.0 << 600 << 50.0 << 0 << 1 << "" << "" << kInvalidOperation;
        // 1e300 × 1e300 overflows before any division; in the last row the product fits, but the
        // quotient is too large to round through a 64-bit integer.
        QTest::newRow("product overflows") << 1e300 << 1710 << 1e300 << 60 << 1 << "" << "" << kOverflow;
        QTest::newRow("negative product overflows") << -1e300 << 1710 << 1e300 << 60 << 1 << "" << "" << kOverflow;
        QTest::newRow("quotient beyond 64-bit rounding")
            << 1e300 << 1710 << 50.0 << 60 << 1 << "" << "" << kInvalidOperation;
    }

    void growthAndGrade()
    {
        QFETCH(double, aptitude);
        QFETCH(int, attack);
        QFETCH(double, strength);
        QFETCH(int, level);
        QFETCH(int, category);
        QFETCH(QString, growthValue);
        QFETCH(QString, grade);
        QFETCH(QString, error);

        double value = 0.0;
        QCOMPARE(ErrorOf([&] { value = ComputeGrowthValue(aptitude, attack, strength, level); }), error);
        if (!error.isEmpty())
            return;
        QCOMPARE(platform::FloatToStr(value), growthValue);
        QCOMPARE(ClassifyGrowth(kStandardThresholds, category, value), grade);
    }

    // Scaled growths on and beside the thresholds: a threshold itself belongs
    // to the higher grade.
    void thresholds_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<double>("growthValue");
        QTest::addColumn<QString>("grade");

        // The thresholds are 1.05, 1.125, 1.18 and 1.335 of the class-1 divisor 15, each tested
        // one ten-thousandth below and exactly on.
        QTest::newRow("1.0499") << 1 << 15.7485 << QStringLiteral("普通");
        QTest::newRow("1.05") << 1 << 15.75 << QStringLiteral("优秀");
        QTest::newRow("1.1249") << 1 << 16.8735 << QStringLiteral("优秀");
        QTest::newRow("1.125") << 1 << 16.875 << QStringLiteral("杰出");
        QTest::newRow("1.1799") << 1 << 17.6985 << QStringLiteral("杰出");
        QTest::newRow("1.18") << 1 << 17.7 << QStringLiteral("卓越");
        QTest::newRow("1.3349") << 1 << 20.0235 << QStringLiteral("卓越");
        QTest::newRow("1.335") << 1 << 20.025 << QStringLiteral("完美");
        QTest::newRow("2.0001") << 1 << 30.0015 << growth::DataErrorText();
        // In class 10 the divisor is 42: 44.1 / 42 = 1.05, exactly the second grade's threshold.
        QTest::newRow("1.05 in class 10") << 10 << 44.1 << QStringLiteral("优秀");
    }

    void thresholds()
    {
        QFETCH(int, category);
        QFETCH(double, growthValue);
        QFETCH(QString, grade);
        QCOMPARE(ClassifyGrowth(kStandardThresholds, category, growthValue), grade);
    }

    // The thresholds are the window's data, not constants of the classifier.
    void thresholdsArePassedIn()
    {
        // The four values are the lower bounds of the second to fifth grades. 1.08 is below 1.1,
        // so it is 普通; 1.2333 lies between 1.2 and 1.3, so it is 杰出.
        const growth::GradeThresholds raised{1.1, 1.2, 1.3, 1.4};
        QCOMPARE(ClassifyGrowth(raised, 1, 16.2), QStringLiteral("普通"));      // 1.08
        QCOMPARE(ClassifyGrowth(raised, 1, 18.5), QStringLiteral("杰出"));      // 1.2333
    }

    // Halves go to the even neighbour; the result is n × 0.0001.
    void roundToFourPlaces_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("tenThousandths");

        // These decimals are not exact in binary, yet each half must go to its even neighbour;
        // 1.23455 and 1.23465 both land on 12346.
        QTest::newRow("0.00005 to even 0") << 0.00005 << qint64(0);
        QTest::newRow("0.00025 to even 2") << 0.00025 << qint64(2);
        QTest::newRow("0.00035 to even 4") << 0.00035 << qint64(4);
        QTest::newRow("-0.00025 to even -2") << -0.00025 << qint64(-2);
        QTest::newRow("1.00005 to even 10000") << 1.00005 << qint64(10000);
        QTest::newRow("1.23455 up to 12346") << 1.23455 << qint64(12346);
        QTest::newRow("1.23465 down to 12346") << 1.23465 << qint64(12346);
        QTest::newRow("-1.66666") << -1.666666 << qint64(-16667);
        // 9e14 × 10 000 = 9e18 still fits in a signed 64-bit integer, while 1e15 in the next test
        // would need 1e19.
        QTest::newRow("large") << 9e14 << qint64(9'000'000'000'000'000'000);
    }

    void roundToFourPlaces()
    {
        QFETCH(double, x);
        QFETCH(qint64, tenThousandths);
        // The comparison is exact, so the result must equal n × 0.0001 as computed here, bit for
        // bit.
        QCOMPARE(RoundToFourPlaces(x), double(tenThousandths) * 0.0001);
    }

    void roundToFourPlacesOutOfRange_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("1e15") << 1e15;
        QTest::newRow("-1e15") << -1e15;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    }

    void roundToFourPlacesOutOfRange()
    {
        QFETCH(double, x);
        // Values too large to scale to ten-thousandths, and infinity and NaN, all raise the
        // invalid-operation error instead of returning a number.
        QCOMPARE(ErrorOf([&] { RoundToFourPlaces(x); }), kInvalidOperation);
    }

    void gradeLabelsAscending()
    {
        // The labels run from lowest grade to highest, in the same order the thresholds are passed
        // in.
        QCOMPARE(growth::GradeLabels(), (QStringList{QStringLiteral("普通"), QStringLiteral("优秀"),
                                                     QStringLiteral("杰出"), QStringLiteral("卓越"),
                                                     QStringLiteral("完美")}));
    }
};

QTEST_GUILESS_MAIN(GrowthArithmeticTest)
#include "growth_arithmetic_test.moc"
