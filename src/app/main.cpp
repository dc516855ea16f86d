// Orvalin: growth query, growth report and the exam helper's question bank.

#include "app/app_identity.h"
#include "app/app_windows.h"
#include "platform/application.h"
#include "platform/handler_guard.h"
#include "questionbank/store/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::PrepareProcess();
    QApplication app(argc, argv);
    app::SetUpApplication(app);

    AppWindows windows;
    // Whatever escapes start-up or the event loop is shown in the standard
    // error box; the program then ends, returning 0 on every path.
    platform::RunGuarded([&] {
        CreateWindows(windows, questionbank::ExecutableDirectory());
        windows.FormBaby->ShowFirst();
        app.exec();
    });
    return 0;
}
