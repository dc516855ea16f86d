// FormCreate: prepares the question bank and opens the connection.
#include "app/Frmbaby.h"
#include "platform/messages.h"
#include "questionbank/store/startup.h"

void TFormBaby::FormCreate(QObject *)
{
    const QStringList notices =
        questionbank::PrepareQuestionBank(*ADOConnection1, questionbank::ExecutableDirectory());
    for (const QString &notice : notices)
        platform::ShowMessage(notice);
}
