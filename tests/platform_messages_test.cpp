// The message box, the standard error box and the handler guard.
#include "app/app_identity.h"
#include "platform/application.h"
#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

using platform::MessageRecorder;

class PlatformMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void errorBoxText_data();
    void errorBoxText();
    void guardShowsOurErrorWithItsMessage();
    void guardSaysAnyOtherThrownValueInChinese_data();
    void guardSaysAnyOtherThrownValueInChinese();
    void boundHandlerReceivesItsSenderAndRunsGuarded();
    void recordersNestAndRestoreThePreviousOne();
    void realBoxesHaveTheTitleOneOkButtonAndTheRightIcon_data();
    void realBoxesHaveTheTitleOneOkButtonAndTheRightIcon();
};

void PlatformMessagesTest::initTestCase()
{
    // Runs once before any row; the real-box test below expects the title "Orvalin" and a Chinese
    // OK button, and it relies on the application being set up here.
    app::SetUpApplication(*qApp);
}

void PlatformMessagesTest::errorBoxText_data()
{
    // The rows only add a full stop in some cases: never to an empty message, never to one already
    // ending in '.', '!', a blank, a quote or a Chinese full stop or question mark. A digit or a
    // plain Chinese character gains one, so "Error 42" becomes "Error 42.".
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gains a full stop") << "Floating point division by zero"
                                              << "Floating point division by zero.";
    QTest::newRow("full stop kept single") << "Done." << "Done.";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("exclamation sorts before '.'") << "Stop!" << "Stop!";
    QTest::newRow("blank sorts before '.'") << "Trailing " << "Trailing ";
    QTest::newRow("digit sorts after '.'") << "Error 42" << "Error 42.";
    QTest::newRow("closing quote sorts before '.'") << "Cannot open file 'a'" << "Cannot open file 'a'";
    QTest::newRow("Chinese ends after '.'") << QStringLiteral("无法打开") << QStringLiteral("无法打开.");
    QTest::newRow("Chinese sentence kept single") << QStringLiteral("无法打开，请重试。") << QStringLiteral("无法打开，请重试。");
    QTest::newRow("Chinese question kept single") << QStringLiteral("还要吗？") << QStringLiteral("还要吗？");
}

void PlatformMessagesTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(platform::ErrorBoxText(message), shown);
}

void PlatformMessagesTest::guardShowsOurErrorWithItsMessage()
{
    // Declared before the guarded run so it collects the box in its lists. The nesting test
    // further down shows that the newest recorder in scope takes what is shown.
    MessageRecorder recorder;
    bool after = false;
    platform::RunGuarded([&] {
        platform::RaiseError(QStringLiteral("Floating point division by zero"));
        after = true;
    });
    // RaiseError leaves the lambda at once, so `after` stays false. The guard catches the error
    // instead of letting it escape the test.
    QVERIFY(!after);
    QCOMPARE(recorder.errorBoxes(), QStringList{QStringLiteral("Floating point division by zero.")});
    // An error goes only to the error-box list, never to the plain message list.
    QVERIFY(recorder.messages().isEmpty());
}

void PlatformMessagesTest::guardSaysAnyOtherThrownValueInChinese_data()
{
    QTest::addColumn<int>("kind");
    // Each number picks a thrown type in the lambda below. Kind 2 matches no `if` and falls
    // through to the string literal.
    QTest::newRow("std::runtime_error") << 0;
    QTest::newRow("int") << 1;
    QTest::newRow("string literal") << 2;
    QTest::newRow("std::bad_alloc") << 3;
}

void PlatformMessagesTest::guardSaysAnyOtherThrownValueInChinese()
{
    QFETCH(int, kind);
    MessageRecorder recorder;
    // Captures `kind` by value; the thrown value must be caught inside RunGuarded or the test
    // process ends.
    platform::RunGuarded([kind] {
        if (kind == 0)
            throw std::runtime_error("boom");
        if (kind == 1)
            throw 7;
        if (kind == 3)
            throw std::bad_alloc();
        throw "text";
    });
    // Never an empty box, nor the English of a library's exception: one
    // Chinese sentence that says what to do.
    QCOMPARE(recorder.errorBoxes().size(), 1);
    const QString shown = recorder.errorBoxes().first();
    // std::bad_alloc must give the out-of-memory wording, and every other kind the generic
    // unexpected-error wording.
    QVERIFY2(shown.contains(kind == 3 ? QStringLiteral("内存不足") : QStringLiteral("意外的错误")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("再试")));
    // The runtime_error's own text must not leak into the box.
    QVERIFY(!shown.contains(QStringLiteral("boom")));
}

namespace {
// A receiver whose handler records which object sent the signal and then raises an error. This
// checks both what Bind passes and that it guards the handler.
class Form : public QObject {
public:
    QObject *seenSender = nullptr;
    void Clicked(QObject *sender)
    {
        seenSender = sender;
        platform::RaiseError(QStringLiteral("refused"));
    }
};
} // namespace

void PlatformMessagesTest::boundHandlerReceivesItsSenderAndRunsGuarded()
{
    MessageRecorder recorder;
    Form form;
    QPushButton button;
    // Bind connects `clicked` to a member taking the sender as a QObject*. A handler without a
    // sender parameter would not match this shape.
    platform::Bind(&button, &QPushButton::clicked, &form, &Form::Clicked);
    button.click(); // an escaping error would abort the test process here
    QCOMPARE(form.seenSender, &button);
    QCOMPARE(recorder.errorBoxes(), QStringList{QStringLiteral("refused.")});
}

void PlatformMessagesTest::recordersNestAndRestoreThePreviousOne()
{
    // After `inner` is destroyed, "outer" must land in `outer`. Because the check at the end wants
    // exactly one entry, "inner" must never have reached `outer` either.
    MessageRecorder outer;
    {
        MessageRecorder inner;
        platform::ShowMessage(QStringLiteral("inner"));
        QCOMPARE(inner.messages(), QStringList{QStringLiteral("inner")});
    }
    platform::ShowMessage(QStringLiteral("outer"));
    QCOMPARE(outer.messages(), QStringList{QStringLiteral("outer")});
}

void PlatformMessagesTest::realBoxesHaveTheTitleOneOkButtonAndTheRightIcon_data()
{
    QTest::addColumn<bool>("isError");
    QTest::newRow("ShowMessage") << false;
    QTest::newRow("error box") << true;
}

void PlatformMessagesTest::realBoxesHaveTheTitleOneOkButtonAndTheRightIcon()
{
    QFETCH(bool, isError);
    QString title;
    QString text;
    QStringList buttons;
    // Starts as Warning, a value neither row expects, so if the timer never found a box the icon
    // check fails.
    QMessageBox::Icon icon = QMessageBox::Warning;
    // No recorder is alive here, so a real modal box opens and blocks. A zero-delay timer runs
    // inside that box's event loop, reads the box and clicks its first button so the show call can
    // return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons.append(b->text());
        box->buttons().front()->click();
    });
    if (isError)
        platform::ShowErrorBox(QStringLiteral("Cannot open file x"));
    else
        platform::ShowMessage(QStringLiteral("你的珍兽成长为：卓越"));

    QCOMPARE(title, QStringLiteral("Orvalin"));
    // Only the error box adds the full stop; ShowMessage shows its text unchanged.
    QCOMPARE(text, isError ? QStringLiteral("Cannot open file x.") : QStringLiteral("你的珍兽成长为：卓越"));
    QCOMPARE(icon, isError ? QMessageBox::Critical : QMessageBox::NoIcon);
    QCOMPARE(buttons.size(), 1);
    // Qt's own Chinese translation is loaded, so the one button reads 确定.
    QCOMPARE(buttons.front().remove(QLatin1Char('&')), QStringLiteral("确定"));
}

// QTEST_MAIN creates a QApplication, which real message boxes and QPushButton need.
QTEST_MAIN(PlatformMessagesTest)
#include "platform_messages_test.moc"
