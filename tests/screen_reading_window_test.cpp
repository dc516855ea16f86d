// Reading the question off the screen into "速查": pictures drawn as a game
// shows them found first in a small bank, the reading key grabbing the
// remembered region, a second press while reading ignored, and what the
// window says when there is no region, no text or no model.
#include "platform/db/connection.h"
#include "platform/hotkey/global_hotkey.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/reading/question_region.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/quick_lookup/screen_reading_controls.h"
#include "support/fake_hotkeys.h"
#include "support/question_pictures.h"
#include "support/search_support.h"

#include <QGuiApplication>
#include <QFile>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using questionbank::QuestionRow;
using readingtest::PictureStyle;

Q_DECLARE_METATYPE(readingtest::PictureStyle)

namespace {

// Questions alike enough that only a good reading ranks the right one first.
const QList<QuestionRow> kRows = {
    {"唐朝的开国皇帝是谁？T", "李渊"},
    {"宋朝的开国皇帝是谁？T", "赵匡胤"},
    {"明朝的开国皇帝是谁？", "朱元璋"},
    {"一年中白天最短的节气是哪一个？T", "冬至"},
    {"一年中白天最长的节气是哪一个？", "夏至"},
    {"孙悟空的兵器叫什么？T", "金箍棒"},
    {"猪八戒的兵器叫什么？", "九齿钉耙"},
    {"成年人全身共有多少块骨头？", "206块"},
};

const QKeySequence kCtrlAltR(QStringLiteral("Ctrl+Alt+R"));

struct Fixture {
    explicit Fixture(const QString &modelDir = {})
        : bank(kRows), settings(dir.filePath("settings.ini"), QSettings::IniFormat)
    {
        bank.Open(connection);
        window = std::make_unique<LookupWindow>(connection, settings);
        reading = new ScreenReadingControls(*window, settings, modelDir);
    }
    QTemporaryDir dir;
    FakeHotkeyDesktop desktop; // outlives the window
    searchtest::TempBank bank;
    platform::db::Connection connection;
    QSettings settings;
    std::unique_ptr<LookupWindow> window;
    ScreenReadingControls *reading = nullptr;

    QString FirstAnswer() const
    {
        return window->Results->rowCount() == 0
                   ? QString()
                   : window->Results->index(0).data(LookupResultModel::AnswerRole).toString();
    }
};

} // namespace

class ScreenReadingWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlsAndHotkey();
    void picturesFoundFirst_data();
    void picturesFoundFirst();
    void readingKeyGrabsTheRegion();
    void secondPressWhileReadingIsIgnored();
    void noRegionYet();
    void blankRegionReadsNothing();
    void missingModelIsSaid();
    void pickedRegionIsRemembered();
    void bankToolReadsAPictureFile();
};

void ScreenReadingWindowTest::initTestCase()
{
    if (!ScreenReadingControls::Built())
        QSKIP("built without text recognition");
}

void ScreenReadingWindowTest::controlsAndHotkey()
{
    Fixture f;
    QVERIFY(f.reading->PickRegionButton != nullptr);
    QCOMPARE(f.reading->PickRegionButton->accessibleName(), QStringLiteral("选取区域"));
    QVERIFY(!f.reading->HotkeyEdit->accessibleName().isEmpty());
    // Both keys held at once: the lookup's and the reading's.
    QVERIFY(f.desktop.Held().contains(kCtrlAltR));
    QVERIFY(f.desktop.Held().contains(LookupWindow::kDefaultHotkey));
    // Changed and remembered.
    const QKeySequence other(QStringLiteral("Ctrl+Alt+Y"));
    QVERIFY(f.reading->SetHotkey(other));
    QVERIFY(f.desktop.Held().contains(other));
    QVERIFY(!f.desktop.Held().contains(kCtrlAltR));
    QCOMPARE(QKeySequence(f.settings.value("reading/hotkey").toString()), other);
    // Typed in its box: a key without Ctrl, Alt or Win, and one another
    // program holds, are refused and the one held before stays.
    const QKeySequence taken(QStringLiteral("Ctrl+Alt+T"));
    f.desktop.takenByOthers.append(taken);
    for (const QKeySequence &typed : {QKeySequence(QStringLiteral("R")), taken}) {
        f.reading->HotkeyEdit->setKeySequence(typed);
        f.reading->HotkeyEditFinished(f.reading->HotkeyEdit);
        QCOMPARE(f.reading->Hotkey()->Keys(), other);
        QCOMPARE(f.reading->HotkeyEdit->keySequence(), other);
        QVERIFY(f.desktop.Held().contains(other));
        QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("读题热键")));
    }
}

void ScreenReadingWindowTest::picturesFoundFirst_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<PictureStyle>("style");
    QTest::newRow("14 px light on dark") << 1 << PictureStyle{14, true, false, {}};
    QTest::newRow("12 px dark on light") << 7 << PictureStyle{12, false, false, {}};
    QTest::newRow("18 px textured, four options")
        << 3 << PictureStyle{18, true, true, readingtest::FourOptions("冬至", {"夏至", "立春", "秋分"}, 1)};
    QTest::newRow("16 px dark on light, textured") << 6 << PictureStyle{16, false, true, {}};
}

void ScreenReadingWindowTest::picturesFoundFirst()
{
    QFETCH(int, row);
    QFETCH(PictureStyle, style);
    Fixture f;
    QVERIFY(f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(row).question, style)));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(row).answer, 20000);
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->SearchBox->text().isEmpty());
}

void ScreenReadingWindowTest::readingKeyGrabsTheRegion()
{
    Fixture f;
    // The "game": a window showing a question where the region was picked.
    QLabel game;
    game.setWindowFlags(Qt::FramelessWindowHint);
    game.setPixmap(QPixmap::fromImage(readingtest::RenderQuestionPicture(kRows.at(5).question, {})));
    game.move(40, 60);
    game.adjustSize();
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen->devicePixelRatio();
    const QRect region(game.geometry().topLeft() * ratio, game.size() * ratio);
    questionbank::SaveQuestionRegion(f.settings, questionbank::ScreenSettingsKey(screen), region);

    QVERIFY(f.desktop.Press(kCtrlAltR));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(5).answer, 20000);
}

void ScreenReadingWindowTest::secondPressWhileReadingIsIgnored()
{
    Fixture f;
    QSignalSpy read(f.reading->Reader(), &questionbank::ScreenReader::TextRead);
    const QImage first = readingtest::RenderQuestionPicture(kRows.at(0).question, {});
    const QImage second = readingtest::RenderQuestionPicture(kRows.at(2).question, {});
    QVERIFY(f.reading->ReadPicture(first));
    QVERIFY(!f.reading->ReadPicture(second));
    QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 20000);
    QCOMPARE(f.FirstAnswer(), kRows.at(0).answer);
    // Done: the next press reads again.
    QVERIFY(f.reading->ReadPicture(second));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(2).answer, 20000);
}

void ScreenReadingWindowTest::noRegionYet()
{
    Fixture f;
    QVERIFY(f.desktop.Press(kCtrlAltR));
    QVERIFY(f.window->isVisible());
    QVERIFY2(f.window->StatusLine->text().contains(QStringLiteral("选取区域")), qPrintable(f.window->StatusLine->text()));
    QVERIFY(!f.reading->Reader()->Busy());
}

void ScreenReadingWindowTest::blankRegionReadsNothing()
{
    Fixture f;
    QImage blank(300, 40, QImage::Format_RGB32);
    blank.fill(QColor(30, 30, 30));
    QVERIFY(f.reading->ReadPicture(blank));
    QTRY_VERIFY_WITH_TIMEOUT(!f.reading->Reader()->Busy(), 20000);
    QCOMPARE(f.window->Results->rowCount(), 0);
    QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("没有读到文字")));
}

void ScreenReadingWindowTest::missingModelIsSaid()
{
    QTemporaryDir noModel;
    Fixture f(noModel.path());
    QVERIFY(f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(0).question, {})));
    QTRY_VERIFY_WITH_TIMEOUT(f.window->StatusLine->text().contains(QStringLiteral("识字模型")), 20000);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.window->Results->rowCount(), 0);
}

void ScreenReadingWindowTest::pickedRegionIsRemembered()
{
    Fixture f;
    QScreen *screen = QGuiApplication::primaryScreen();
    f.reading->RegionPicked(screen, QRect(10, 20, 300, 50));
    QCOMPARE(questionbank::LoadQuestionRegion(f.settings, questionbank::ScreenSettingsKey(screen)),
             QRect(10, 20, 300, 50));
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("已记住")));
}

void ScreenReadingWindowTest::bankToolReadsAPictureFile()
{
    QTemporaryDir dir;
    searchtest::TempBank bank(kRows);
    auto run = [&](const QStringList &args) {
        QProcess tool;
        tool.start(QStringLiteral(ORVALIN_BIN_DIR "/orvalin-bank"), args);
        if (!tool.waitForFinished(60000))
            return std::make_tuple(-1, QByteArray(), QByteArray());
        return std::make_tuple(tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError());
    };
    auto save = [&](const QImage &picture, const QString &name) {
        const QString path = dir.filePath(name);
        picture.save(path, nullptr, 70);
        return path;
    };
    const QString png = save(readingtest::RenderQuestionPicture(kRows.at(5).question, {}), "question.png");
    const QString jpeg = save(readingtest::RenderQuestionPicture(kRows.at(7).question, {14, false, true, {}}),
                              "question.jpg");
    QImage flat(200, 30, QImage::Format_RGB32);
    flat.fill(Qt::white);
    const QString blank = save(flat, "blank.png");
    QFile notPicture(dir.filePath("not-a-picture.png"));
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("question+answer\n");
    notPicture.close();

    // The text read first, then the matches as find prints them.
    auto [status, out, err] = run({"read-screen", bank.Path(), png});
    QCOMPARE(status, 0);
    QList<QByteArray> lines = out.split('\n');
    QVERIFY2(lines.size() >= 3, out.constData());
    QVERIFY(lines.at(0).contains("孙悟空的兵器"));
    QCOMPARE(lines.at(1), kRows.at(5).question.toUtf8() + '+' + kRows.at(5).answer.toUtf8());

    std::tie(status, out, err) = run({"read-screen", "--limit", "1", bank.Path(), jpeg});
    QCOMPARE(status, 0);
    lines = out.split('\n');
    QCOMPARE(lines.size(), 3); // text, one match, and the end of the last line
    QCOMPARE(lines.at(1), kRows.at(7).question.toUtf8() + '+' + kRows.at(7).answer.toUtf8());

    // Nothing to read: an empty first line and no match.
    std::tie(status, out, err) = run({"read-screen", bank.Path(), blank});
    QCOMPARE(status, 0);
    QCOMPARE(out, QByteArray("\n"));

    std::tie(status, out, err) = run({"read-screen", bank.Path(), notPicture.fileName()});
    QCOMPARE(status, 1);
    QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("无法读取图片")), err.constData());
    QCOMPARE(out, QByteArray());
}

QTEST_MAIN(ScreenReadingWindowTest)
#include "screen_reading_window_test.moc"
