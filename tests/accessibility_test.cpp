// Screen readers and UI automation find every control by its name.
#include "app/app_windows.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using app::AppWindows;
using app::CreateWindows;
using app::TFormBaby;

namespace {

// Controls of `window` that a user can type into, choose in, or press,
// with the names they carry; the ones without a name are listed.
QStringList UnnamedControls(QWidget *window)
{
    QStringList unnamed;
    // findChildren searches recursively, so controls nested in group boxes and other containers
    // are checked as well.
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const bool input = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                           || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w);
        // An item view counts unless it is a combo box's own popup list, found either by its
        // parent being the combo box or by its class name. The combo box itself is already checked
        // as an input.
        const bool list = qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QComboBox *>(w->parent())
                          && !w->inherits("QComboBoxListView");
        if (!input && !list)
            continue;
        // A control without an object name is not checked at all, and neither is a part Qt names
        // with the qt_ prefix.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue; // Qt's own parts of a composite control
        if (w->accessibleName().isEmpty())
            unnamed.append(window->objectName() + QLatin1Char('.') + w->objectName());
    }
    return unnamed;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyInputControlHasAnAccessibleName();
    void labelledEditsAreNamedAfterTheirLabel();
};

void AccessibilityTest::everyInputControlHasAnAccessibleName()
{
    platform::MessageRecorder boxes;
    // The windows are built on an empty temporary folder, so they start with no bank.
    QTemporaryDir noBank;
    AppWindows windows;
    CreateWindows(windows, noBank.path());
    QStringList unnamed;
    unnamed += UnnamedControls(windows.FormBaby.get());
    unnamed += UnnamedControls(windows.FormAdd.get());
    unnamed += UnnamedControls(windows.FormDao.get());
    unnamed += UnnamedControls(windows.FormBoli.get());
    unnamed += UnnamedControls(windows.FormLookup.get());
    // The failure message lists every unnamed control at once, not just the first one.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

void AccessibilityTest::labelledEditsAreNamedAfterTheirLabel()
{
    platform::MessageRecorder boxes;
    QTemporaryDir noBank;
    AppWindows windows;
    CreateWindows(windows, noBank.path());
    TFormBaby &f = *windows.FormBaby;
    const QList<QPair<QLabel *, QWidget *>> pairs{
        {f.Label1, f.EdtZZ}, {f.Label2, f.EdtGongji}, {f.Label3, f.EdtLiliang}, {f.Label6, f.EdtRank},
        {f.Label4, f.suiComboBox2}, {f.Label7, f.EdtLX}, {f.Label8, f.EdtZizhi}, {f.Label9, f.EdtGJ},
        {f.Label10, f.EdtLL}, {f.Label12, f.EdtDJ}, {f.Label13, f.suiComboBox3}, {f.Label17, f.EdtFound},
        {windows.FormAdd->Label1, windows.FormAdd->MemoQ}, {windows.FormAdd->Label2, windows.FormAdd->EdtA},
        {windows.FormBoli->Label1, windows.FormBoli->EdtBiaozhi}};
    for (const auto &[label, control] : pairs) {
        QString caption = label->text();
        // Trailing colons, full-width "：" or ASCII ":", are stripped repeatedly, so the label
        // "题目：" must match the accessible name "题目".
        while (caption.endsWith(QStringLiteral("：")) || caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        QCOMPARE(control->accessibleName(), caption);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
