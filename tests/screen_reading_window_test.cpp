// Reading the question off the screen into "速查": pictures drawn as a game
// shows them found first in a small bank, the reading key grabbing the
// remembered region, a second press while reading ignored, a picked region
// read at once, text typed during a reading kept, pictures copied to the
// clipboard read, automatic reading of a region whose question changes, and
// what the window says when there is no region, no text, no model or the
// reading key is taken.
#include "platform/db/connection.h"
#include "platform/hotkey/global_hotkey.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/reading/question_region.h"
#include "questionbank/reading/screen_reader.h"
#include "questionbank/quick_lookup/screen_reading_controls.h"
#include "support/fake_hotkeys.h"
#include "support/game_panels.h"
#include "support/question_pictures.h"
#include "support/search_support.h"

#include <QCheckBox>
#include <QClipboard>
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
    void gamePanelGivesItsQuestionAndOption();
    void noRegionYet();
    void blankRegionReadsNothing();
    void missingModelIsSaid();
    void modelLoadsWhenFirstNeeded_data();
    void modelLoadsWhenFirstNeeded();
    void pickedRegionIsRememberedAndReadAtOnce();
    void textTypedWhileReadingIsKept();
    void readingKeyTakenIsSaid();
    void copiedPictureIsRead();
    void automaticReadingReadsEachNewQuestion();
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

void ScreenReadingWindowTest::gamePanelGivesItsQuestionAndOption()
{
    // A panel with a title and a timer above the question and the options
    // as buttons below: the question alone goes into the search box, the
    // buttons name the option to choose.
    Fixture f;
    readingtest::PanelStyle style;
    style.face = readingtest::Face::Hei;
    style.pixelSize = 15;
    style.seed = 4;
    const QImage panel = readingtest::DrawGamePanel(QStringLiteral("宋朝的开国皇帝是谁？"),
                                                    {"李渊", "朱元璋", "赵匡胤", "杨坚"}, style);
    QVERIFY(f.reading->ReadPicture(panel));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(1).answer, 20000);
    const QString searched = f.window->SearchBox->text();
    QVERIFY2(searched.startsWith(QStringLiteral("宋朝的开国皇帝")) && !searched.contains(QStringLiteral("科举"))
                 && !searched.contains(QStringLiteral("李渊")),
             qPrintable(searched));
    const QLabel *answerLine = f.window->findChild<QLabel *>(QStringLiteral("AnswerLine"));
    QVERIFY(answerLine != nullptr);
    // (The option's text is the button's as read.)
    QVERIFY2(answerLine->text().startsWith(QStringLiteral("选 C：赵匡")), qPrintable(answerLine->text()));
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
    // From the start, before any key is pressed: the status line and the
    // controls, which cannot work, say what is missing.
    QVERIFY2(f.window->StatusLine->text().contains(QStringLiteral("识字模型")), qPrintable(f.window->StatusLine->text()));
    QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("tesseract-ocr-chi-sim")));
    for (QWidget *control : {static_cast<QWidget *>(f.reading->PickRegionButton),
                             static_cast<QWidget *>(f.reading->HotkeyEdit)}) {
        QVERIFY(!control->isEnabled());
        QVERIFY(control->toolTip().contains(QStringLiteral("识字模型")));
    }
    // The key is not taken from other programs for a reading that cannot be.
    QVERIFY(!f.desktop.Held().contains(kCtrlAltR));
    QVERIFY(!f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(0).question, {})));
    QCOMPARE(f.window->Results->rowCount(), 0);
}

// The model is not loaded with the controls: it loads when 速查 first shows
// (the reading controls are there), or at the first reading, which says it
// waits for it and still finds its question.
void ScreenReadingWindowTest::modelLoadsWhenFirstNeeded_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("速查 shown") << "show";
    QTest::newRow("reading key without a region (shows 速查)") << "key";
    QTest::newRow("picture read while 速查 is hidden") << "picture";
}

void ScreenReadingWindowTest::modelLoadsWhenFirstNeeded()
{
    QFETCH(QString, trigger);
    Fixture f;
    questionbank::ScreenReader *reader = f.reading->Reader();
    QSignalSpy loaded(reader, &questionbank::ScreenReader::ModelLoaded);
    // Whatever the event loop had to do after the start is done: still no model.
    QTest::qWait(100);
    QVERIFY(!reader->ModelRequested());
    QVERIFY(!reader->ModelReady());
    QVERIFY(!f.window->isVisible());

    if (trigger == QLatin1String("show")) {
        f.window->ShowForTyping();
        QVERIFY(reader->ModelRequested());
    } else if (trigger == QLatin1String("key")) {
        QVERIFY(f.desktop.Press(kCtrlAltR));
        QVERIFY(f.window->isVisible());
        QVERIFY(reader->ModelRequested());
    } else {
        QVERIFY(f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(4).question, {})));
        QVERIFY(reader->ModelRequested());
        QCOMPARE(f.window->StatusLine->text(), QStringLiteral("正在载入识字模型…"));
        QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(4).answer, 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(reader->ModelReady(), 20000);
    QCOMPARE(loaded.count(), 1);
    // Loaded once: later shows and readings do not load it again, and say
    // nothing about it.
    f.window->hide();
    f.window->ShowForTyping();
    QVERIFY(f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(1).question, {})));
    QVERIFY(!f.window->StatusLine->text().contains(QStringLiteral("识字模型")));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(1).answer, 20000);
    QCOMPARE(loaded.count(), 1);
}

void ScreenReadingWindowTest::pickedRegionIsRememberedAndReadAtOnce()
{
    Fixture f;
    QScreen *screen = QGuiApplication::primaryScreen();
    // What the picker showed in the rectangle is read, with no key press.
    f.reading->RegionPicked(screen, QRect(10, 20, 300, 50),
                            readingtest::RenderQuestionPicture(kRows.at(4).question, {}));
    QCOMPARE(questionbank::LoadQuestionRegion(f.settings, questionbank::ScreenSettingsKey(screen)),
             QRect(10, 20, 300, 50));
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("已记住")));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(4).answer, 20000);
    QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("已记住")));
    // The offscreen desktop tells of no other program's window: the region
    // stays where it was picked.
    QVERIFY(!questionbank::LoadRegionWindow(f.settings, questionbank::ScreenSettingsKey(screen)));
    QCOMPARE(f.reading->RegionOnDesktop(screen), QRect(10, 20, 300, 50));

    // A rectangle without text says so and leaves the search box alone.
    f.window->SearchBox->clear();
    QImage blank(300, 50, QImage::Format_RGB32);
    blank.fill(QColor(30, 30, 30));
    f.reading->RegionPicked(screen, QRect(10, 20, 300, 50), blank);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->StatusLine->text().contains(QStringLiteral("没有读到文字")), 20000);
    QVERIFY(f.window->StatusLine->text().contains(QStringLiteral("已记住")));
    QCOMPARE(f.window->SearchBox->text(), QString());
}

void ScreenReadingWindowTest::textTypedWhileReadingIsKept()
{
    Fixture f;
    f.window->ShowForTyping();
    QSignalSpy read(f.reading->Reader(), &questionbank::ScreenReader::TextRead);
    QVERIFY(f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(0).question, {})));
    // The player types while the reader works.
    searchtest::TypeReplacing(f.window->SearchBox, QStringLiteral("骨头"));
    QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 20000);
    QCOMPARE(f.window->SearchBox->text(), QStringLiteral("骨头"));
    QCOMPARE(f.FirstAnswer(), kRows.at(7).answer);
    QVERIFY2(f.window->StatusLine->text().contains(QStringLiteral("没有替换")), qPrintable(f.window->StatusLine->text()));

    // Text typed before the key is pressed is replaced.
    QVERIFY(f.reading->ReadPicture(readingtest::RenderQuestionPicture(kRows.at(0).question, {})));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(0).answer, 20000);
    QVERIFY(f.window->SearchBox->text() != QStringLiteral("骨头"));
}

void ScreenReadingWindowTest::readingKeyTakenIsSaid()
{
    QTemporaryDir dir;
    FakeHotkeyDesktop desktop;
    desktop.takenByOthers.append(kCtrlAltR);
    searchtest::TempBank bank(kRows);
    platform::db::Connection connection;
    bank.Open(connection);
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    LookupWindow window(connection, settings);
    ScreenReadingControls reading(window, settings);
    QVERIFY(!reading.Hotkey()->IsRegistered());
    const QString taken = QStringLiteral("读题热键 Ctrl+Alt+R 无法注册");
    QVERIFY2(window.StatusLine->text().contains(taken), qPrintable(window.StatusLine->text()));
    // Said again wherever the window says its keys' state: when the box is
    // emptied.
    window.SearchBox->setText(QStringLiteral("兵器"));
    QVERIFY(!window.StatusLine->text().contains(taken));
    window.SearchBox->clear();
    QVERIFY(window.StatusLine->text().contains(taken));
    // Both keys taken: both said.
    desktop.takenByOthers.append(LookupWindow::kDefaultHotkey);
    QVERIFY(!window.SetHotkey(LookupWindow::kDefaultHotkey));
    QVERIFY(window.StatusLine->text().contains(taken));
    QVERIFY(window.StatusLine->text().contains(QStringLiteral("热键 Ctrl+Alt+F 无法注册")));
    // Another combination frees it.
    QVERIFY(reading.SetHotkey(QKeySequence(QStringLiteral("Ctrl+Alt+Y"))));
    window.SearchBox->setText(QStringLiteral("兵器"));
    window.SearchBox->clear();
    QVERIFY(!window.StatusLine->text().contains(QStringLiteral("读题热键")));
}

void ScreenReadingWindowTest::copiedPictureIsRead()
{
    Fixture f;
    f.window->ShowForTyping();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QImage first = readingtest::RenderQuestionPicture(kRows.at(3).question, {});
    // Not while the clipboard is not followed.
    clipboard->setImage(first);
    QCoreApplication::processEvents();
    QVERIFY(!f.reading->Reader()->Busy());
    QCOMPARE(f.FirstAnswer(), QString());

    f.window->FollowClipboard->setChecked(true);
    clipboard->setImage(readingtest::RenderQuestionPicture(kRows.at(6).question, {14, false, true, {}}));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(6).answer, 20000);
}

void ScreenReadingWindowTest::automaticReadingReadsEachNewQuestion()
{
    Fixture f;
    QCheckBox *automatic = f.window->findChild<QCheckBox *>(QStringLiteral("AutomaticReadingBox"));
    QVERIFY(automatic != nullptr);
    QCOMPARE(automatic->accessibleName(), QStringLiteral("自动读题"));
    QVERIFY(!automatic->isChecked()); // off unless asked for

    // The "game" shows a question where the region is picked; 速查 stands
    // elsewhere.
    QLabel game;
    game.setWindowFlags(Qt::FramelessWindowHint);
    game.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    game.setStyleSheet(QStringLiteral("background: rgb(28, 34, 48)"));
    game.setPixmap(QPixmap::fromImage(readingtest::RenderQuestionPicture(kRows.at(0).question, {})));
    game.setGeometry(20, 20, 360, 60);
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    f.window->move(420, 300);
    QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen->devicePixelRatio();
    const QRect region(game.geometry().topLeft() * ratio, game.size() * ratio);
    f.reading->RegionPicked(screen, region);
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(0).answer, 20000);

    QSignalSpy read(f.reading->Reader(), &questionbank::ScreenReader::TextRead);
    automatic->setChecked(true);
    QCOMPARE(f.settings.value("reading/automatic").toBool(), true);
    // The question in place was read when picked: not again.
    QTest::qWait(1000);
    QCOMPARE(read.count(), 0);

    // A new question: read with no key press, once.
    game.setPixmap(QPixmap::fromImage(readingtest::RenderQuestionPicture(kRows.at(5).question, {})));
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(5).answer, 20000);
    QTest::qWait(1000);
    QCOMPARE(read.count(), 1);

    // 速查 over the region: nothing is read through it, and the window says why.
    f.window->move(game.pos());
    game.setPixmap(QPixmap::fromImage(readingtest::RenderQuestionPicture(kRows.at(2).question, {})));
    QTRY_VERIFY(f.window->StatusLine->text().contains(QStringLiteral("自动读题暂停")));
    QCOMPARE(read.count(), 1);
    f.window->move(420, 300);
    QTRY_COMPARE_WITH_TIMEOUT(f.FirstAnswer(), kRows.at(2).answer, 20000);

    // Off stops it.
    automatic->setChecked(false);
    QCOMPARE(f.settings.value("reading/automatic").toBool(), false);
    const int before = read.count();
    game.setPixmap(QPixmap::fromImage(readingtest::RenderQuestionPicture(kRows.at(6).question, {})));
    QTest::qWait(1500);
    QCOMPARE(read.count(), before);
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
    QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("不是能读的图片")), err.constData());
    QCOMPARE(out, QByteArray());

    // A picture of 400 million pixels in a file of a few bytes: refused by
    // its size, before it is decoded, in Chinese.
    QFile huge(dir.filePath("huge.pgm"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write("P5\n20000 20000\n255\n");
    huge.write(QByteArray(64, '\xff'));
    huge.close();
    std::tie(status, out, err) = run({"read-screen", bank.Path(), huge.fileName()});
    QCOMPARE(status, 1);
    QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("20000×20000 像素，太大了")), err.constData());
    QCOMPARE(out, QByteArray());
}

QTEST_MAIN(ScreenReadingWindowTest)
#include "screen_reading_window_test.moc"
