// Orvalin: growth query, growth report and the exam helper's question bank.

#include "app/app_identity.h"
#include "app/app_windows.h"
#include "app/command_line.h"
#include "app/launch_request.h"
#include "platform/application.h"
#include "platform/console.h"
#include "platform/first_paint.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "platform/single_instance.h"
#include "questionbank/store/bank_place.h"
#include "questionbank/store/startup.h"

#include <QApplication>
#include <QDir>
#include <optional>

namespace {

QStringList RawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Print(const LaunchOptions &options)
{
    platform::WriteToConsole(options.output, options.toErrorStream);
    return options.exitCode;
}

// The bank's full path, the same however the folder was reached.
QString InstanceKey(const questionbank::BankPlace &bank)
{
    const QDir folder(bank.folder);
    const QString canonical = folder.canonicalPath();
    return questionbank::BankPath(canonical.isEmpty() ? folder.absolutePath() : canonical);
}

// --check: the windows are made and the main window shown as a normal start
// does; then the bank's path and the count the window shows are printed.
// Boxes go to the error stream instead of waiting for a click.
int Check(AppWindows &windows, const questionbank::BankPlace &bank, platform::MessageRecorder &boxes)
{
    windows.FormBaby->ShowFirst();
    QCoreApplication::processEvents();
    const bool opened = windows.FormBaby->ADOConnection1->Connected();
    platform::WriteToConsole(CheckReport(QDir::toNativeSeparators(questionbank::BankPath(bank.folder)),
                                         windows.FormBaby->LabNum->text(), opened));
    for (const QString &box : boxes.shown())
        platform::WriteToConsole(box + QLatin1Char('\n'), true);
    return opened && boxes.errorBoxes().isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version need no display: answered before the GUI starts.
    if (const LaunchOptions early = ParseCommandLine(RawArguments(argc, argv), false); early.printAndExit)
        return Print(early);

    platform::PrepareProcess();
    QApplication app(argc, argv);
    app::SetUpApplication(app);
    const LaunchOptions options = ParseCommandLine(app.arguments());
    if (options.printAndExit)
        return Print(options);

    const questionbank::BankSources sources = questionbank::RunningProgramSources();
    const questionbank::BankPlace bank = questionbank::ChooseBankPlace(sources);

    // One program per bank: a later launch hands its request to the running
    // one and ends without touching the bank.
    platform::SingleInstance instance(InstanceKey(bank));
    if (!instance.BecomeFirst()) {
        if (!options.check && instance.SendToFirst(EncodeRequest(RequestFor(options))))
            return 0;
        platform::WriteToConsole(
            BankInUseMessage(QDir::toNativeSeparators(questionbank::BankPath(bank.folder)), options.check), true);
        return 1;
    }

    std::optional<platform::MessageRecorder> checkBoxes;
    if (options.check)
        checkBoxes.emplace();

    AppWindows windows;
    QObject::connect(&instance, &platform::SingleInstance::requestReceived, &app,
                     [&windows, &bank](const QByteArray &line) {
                         if (const std::optional<LaunchRequest> request = DecodeRequest(line))
                             platform::RunGuarded([&] {
                                 // One that comes before the first paint finds every window.
                                 CreateOtherWindows(windows, bank);
                                 CarryOut(*request, windows);
                             });
                     });
    int status = options.check ? 1 : 0;
    // Whatever escapes start-up or the event loop is shown in the standard
    // error box; the program then ends.
    platform::RunGuarded([&] {
        platform::RunGuarded([&] { questionbank::PutFirstUserBank(bank, sources); });
        if (options.check || options.lookup) {
            CreateWindows(windows, bank);
            if (options.check) {
                status = Check(windows, bank, *checkBoxes);
                return;
            }
            windows.FormBaby->ShowFirst();
            CarryOut(LaunchRequest::kShowQuickLookup, windows);
        } else {
            ShowAtStart(windows, bank);
        }
        // Asked for last, so said before the other windows are made.
        platform::ReportWhenShown(*windows.FormBaby);
        app.exec();
    });
    return status;
}
