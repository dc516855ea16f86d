// FormCreate: prepares the question bank in the window's bank folder and
// opens the connection.
#include "app/Frmbaby.h"
#include "questionbank/store/startup.h"

void TFormBaby::FormCreate(QObject *)
{
    questionbank::PrepareQuestionBank(*ADOConnection1, bank_.folder, {}, bank_.DeliveryFolder());
}
