// A window kept on top of all others never hides a box or dialog of its own:
// message boxes and the skinned dialogs are transient for the window they
// belong to, so the window manager keeps them above it.
#include "platform/messages.h"
#include "platform/skin/skin.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

class TransientWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxBelongsToTheWindowOnTop_data();
    void messageBoxBelongsToTheWindowOnTop();
    void dialogBelongsToItsOwner();
};

void TransientWindowsTest::messageBoxBelongsToTheWindowOnTop_data()
{
    QTest::addColumn<bool>("active"); // the window on top is the active one
    QTest::addColumn<bool>("asking"); // a question rather than a message
    QTest::newRow("message, active window") << true << false;
    QTest::newRow("message, shown, not active") << false << false;
    QTest::newRow("question, active window") << true << true;
    QTest::newRow("question, shown, not active") << false << true;
}

void TransientWindowsTest::messageBoxBelongsToTheWindowOnTop()
{
    QFETCH(bool, active);
    QFETCH(bool, asking);
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.resize(200, 100);
    onTop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&onTop));
    if (active) {
        onTop.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &onTop);
    } else {
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    }

    QWindow *owner = nullptr;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen = true;
        owner = box->windowHandle() != nullptr ? box->windowHandle()->transientParent() : nullptr;
        box->buttons().first()->click();
    });
    if (asking)
        platform::AskQuestion(QStringLiteral("确定删除这道题吗？"), {QStringLiteral("确定"), QStringLiteral("取消")});
    else
        platform::ShowMessage(QStringLiteral("题目已保存"));
    QVERIFY(seen);
    QCOMPARE(owner, onTop.windowHandle());
}

void TransientWindowsTest::dialogBelongsToItsOwner()
{
    platform::SkinWindow owner(platform::SkinStyle::DeepBlue);
    owner.setWindowFlag(Qt::WindowStaysOnTopHint);
    platform::SkinWindow dialog(platform::SkinStyle::WinXP);
    dialog.SetOwner(&owner);
    owner.show();
    dialog.show();
    QVERIFY(dialog.windowHandle() != nullptr);
    QCOMPARE(dialog.windowHandle()->transientParent(), owner.windowHandle());

    // An owner not yet shown (the main window waiting in the tray) still
    // owns it.
    platform::SkinWindow hiddenOwner(platform::SkinStyle::DeepBlue);
    platform::SkinWindow other(platform::SkinStyle::WinXP);
    other.SetOwner(&hiddenOwner);
    other.show();
    QCOMPARE(other.windowHandle()->transientParent(), hiddenOwner.windowHandle());
}

QTEST_MAIN(TransientWindowsTest)
#include "transient_windows_test.moc"
