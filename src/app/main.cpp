// Orvalin: growth query, growth report and the exam helper's question bank.

#include "app/Frmbaby.h"
#include "platform/application.h"
#include "platform/handler_guard.h"
#include "questionbank/Frmadd.h"
#include "questionbank/Frmboli.h"
#include "questionbank/Frmdao.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    platform::PrepareProcess();
    QApplication app(argc, argv);
    platform::SetUpApplication(app);

    // Declared in creation order, so they are destroyed last created first.
    std::unique_ptr<TFormBaby> formBaby;
    std::unique_ptr<TFormAdd> formAdd;
    std::unique_ptr<TFormDao> formDao;
    std::unique_ptr<TFormBoli> formBoli;
    platform::RunGuarded([&] {
        formBaby = std::make_unique<TFormBaby>();
        formAdd = std::make_unique<TFormAdd>(*formBaby->ADOConnection1, formBaby.get());
        formDao = std::make_unique<TFormDao>(*formBaby->ADOConnection1);
        formAdd->SetImportDialog(formDao.get());
        formBoli = std::make_unique<TFormBoli>(*formBaby->ADOConnection1, formBaby.get());
        formBaby->SetDialogs(formAdd.get(), formBoli.get());
        formBaby->ShowFirst();
        app.exec();
    });
    return 0;
}
