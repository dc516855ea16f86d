// FormCreate: prepares the question bank and opens the connection.
#include "app/Frmbaby.h"

void TFormBaby::FormCreate(QObject *)
{
}
