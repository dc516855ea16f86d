// The dialogs opened from the search page: rows added one by one and by the
// batch import show in the page's count at once, and the next search finds
// them.
#include "app/Frmbaby.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/search/search_result_model.h"
#include "support/test_bank.h"
#include "support/type_text.h"

#include <QTest>
#include <QTimer>

using app::TFormBaby;
using questionbank::TFormAdd;
using questionbank::TFormBoli;
using questionbank::TFormDao;

using questionbank::QuestionRow;

class DialogSearchPageTest : public QObject {
    Q_OBJECT
private slots:
    void countFollowsAddedAndImportedRows();
};

void DialogSearchPageTest::countFollowsAddedAndImportedRows()
{
    platform::MessageRecorder recorder;
    TestBank bank({{QStringLiteral("原有的科举题"), QStringLiteral("原答案")}});
    TFormBaby form(bank.Folder());
    TFormAdd formAdd(*form.ADOConnection1, &form);
    TFormDao formDao(*form.ADOConnection1);
    formAdd.SetImportDialog(&formDao);
    TFormBoli formBoli(*form.ADOConnection1, &form);
    form.SetDialogs(&formAdd, &formBoli);
    form.FormShow(&form);
    form.suiPageControl1->ShowPage(form.suiTabSheet4);
    form.show();
    QCOMPARE(recorder.shown(), QStringList{});
    QCOMPARE(form.LabNum->text(), QStringLiteral("目前该题库中存有题目：1条"));
    TypeReplacing(form.EdtFound, QStringLiteral("科举"));
    QCOMPARE(form.QuestionLines->Lines(), QStringList{"0-原有的科举题"});

    // "增加题库" → save one question → "批量导入" → import two lines → close.
    bool imported = false;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(formAdd.isVisible());
        formAdd.MemoQ->setPlainText(QStringLiteral("新增的科举题"));
        formAdd.EdtA->setText(QStringLiteral("新增答案"));
        formAdd.suiButton1->click();
        QCOMPARE(form.LabNum->text(), QStringLiteral("目前该题库中存有题目：2条"));
        QTimer::singleShot(0, this, [&] {
            QVERIFY(formDao.isVisible());
            formDao.Memo->setPlainText(QStringLiteral("导入的科举题一+甲\n导入的科举题二+乙"));
            formDao.suiButton1->click();
            imported = !formDao.isVisible();
            QCOMPARE(form.LabNum->text(), QStringLiteral("目前该题库中存有题目：4条"));
            formAdd.suiButton3->click();
        });
        formAdd.suiButton4->click();
    });
    QTest::mouseClick(form.BtnAdd, Qt::LeftButton);
    QTRY_VERIFY(imported);
    QTRY_VERIFY(!formAdd.isVisible());
    QCOMPARE(recorder.shown(), QStringList{QStringLiteral("全部导入完毕。")});

    QCOMPARE(form.LabNum->text(), QStringLiteral("目前该题库中存有题目：4条"));
    // The list has followed the add and the import without a new search.
    QCOMPARE(form.QuestionLines->Lines(),
             (QStringList{"0-原有的科举题", "1-新增的科举题", "2-导入的科举题一", "3-导入的科举题二"}));
}

QTEST_MAIN(DialogSearchPageTest)
#include "dialog_search_page_test.moc"
