// Page "科举助手": the question search.
#include "app/Frmbaby.h"

void TFormBaby::BuildSearchPage() {}
void TFormBaby::ResetSearchPage() {}
void TFormBaby::ShowQuestionCount() {}
void TFormBaby::EdtFoundChange(QObject *) {}
void TFormBaby::MemoQuestionClick(QObject *) {}
void TFormBaby::BtnAddClick(QObject *) {}
void TFormBaby::suiButton2Click(QObject *) {}
