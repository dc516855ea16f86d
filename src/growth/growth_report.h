#pragma once

#include <QString>
#include <QStringList>

// The data-collection report without its window: the checks on what the
// player typed and the report's lines.
namespace growth {

struct GrowthReportInput {
    int carryLevelIndex = 0; // position in the carry-level list; 0 is the prompt
    QString carryLevel;      // that list's text
    QString petType;
    QString aptitude;
    QString attack;
    QString strength;
    QString level;
    QString grade;           // the grade list's text
};

struct GrowthReportOutcome {
    QString message;   // the failed check's message; empty when the report was made
    QStringList lines; // the report, when made
};

// Checks, in order: no text empty, the four numbers 32-bit integers, a carry
// level chosen. Then the report: each line a fixed text followed by the text
// exactly as typed or selected, the growth value in line 8. Floating-point
// failures of the arithmetic raise platform::Error.
GrowthReportOutcome BuildGrowthReport(const GrowthReportInput &input);

// The memo's text before any report, one entry per line.
QStringList ReportIntroduction();

QString ReportIncompleteMessage();
QString ReportNotANumberMessage();
QString ReportNoPetMessage();

} // namespace growth
