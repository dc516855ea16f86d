// orvalin-screenshots: builds the four windows as the program does, shows the
// main window, brings each page to the front in turn and saves a picture of
// the window; then shows each dialog and saves its picture. Boxes the windows
// would show are written to standard error instead of blocking.
//
//   orvalin-screenshots <output directory>

#include "app/app_identity.h"
#include "app/app_windows.h"
#include "platform/application.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/store/startup.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace {

void Settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget *window, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(QStringLiteral("screenshot-%1.png").arg(name));
    const bool saved = window->window()->grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    platform::PrepareProcess();
    QApplication app(argc, argv);
    app::SetUpApplication(app);
    const QDir outputDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    if (!QDir().mkpath(outputDir.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outputDir.path()));
        return 1;
    }

    platform::MessageRecorder boxes;
    boxes.onMessage = [](const QString &text) { std::fprintf(stderr, "box: %s\n", qPrintable(text)); };

    bool allSaved = true;
    app::AppWindows windows;
    platform::RunGuarded([&] {
        app::CreateWindows(windows, questionbank::ExecutableDirectory());
        app::TFormBaby *formBaby = windows.FormBaby.get();
        formBaby->ShowFirst();
        Settle(300);

        static const char *const pageNames[] = {"growth-query", "report", "notes", "search", "relief", "help"};
        platform::SkinPageControl *pages = formBaby->suiPageControl1;
        for (int i = 0; i < pages->count() && i < 6; ++i) {
            pages->ShowPage(pages->widget(i));
            if (pages->widget(i) == formBaby->suiTabSheet4)
                formBaby->EdtFound->setText(QStringLiteral("中国")); // a search as a player types it
            Settle(i == 4 ? 1500 : 200); // the relief page's browser needs a moment
            allSaved &= Save(formBaby, outputDir, QStringLiteral("%1-%2").arg(i + 1).arg(QLatin1String(pageNames[i])));
        }

        const std::pair<platform::SkinWindow *, const char *> dialogs[] = {
            {windows.FormAdd.get(), "add"}, {windows.FormDao.get(), "dao"}, {windows.FormBoli.get(), "boli"}};
        for (const auto &[dialog, name] : dialogs) {
            dialog->show();
            Settle(200);
            allSaved &= Save(dialog, outputDir, QStringLiteral("dialog-%1").arg(QLatin1String(name)));
            dialog->hide();
        }
    });
    for (const QString &box : boxes.errorBoxes())
        std::fprintf(stderr, "error box: %s\n", qPrintable(box));
    return allSaved ? 0 : 1;
}
