// FormCreate: prepares the question bank in the window's bank folder and
// opens the connection.
#include "app/Frmbaby.h"
#include "platform/messages.h"
#include "questionbank/store/startup.h"

void TFormBaby::FormCreate(QObject *)
{
    const QStringList notices =
        questionbank::PrepareQuestionBank(*ADOConnection1, bank_.folder, {}, bank_.DeliveryFolder());
    for (const QString &notice : notices)
        platform::ShowMessage(notice);
}
