// Page "查询成长": the growth query.
#include "app/Frmbaby.h"

// Only EdtZZ is created here, on the first tab sheet; the reset, click and key-press members below
// have empty bodies and change nothing when called.
void TFormBaby::BuildGrowthQueryPage()
{
    EdtZZ = new platform::SkinEdit(suiTabSheet1);
    EdtZZ->setObjectName(QStringLiteral("EdtZZ"));
}
void TFormBaby::ResetGrowthQueryPage() {}
void TFormBaby::BtnFindClick(QObject *) {}
void TFormBaby::suiButton3Click(QObject *) {}
void TFormBaby::EdtZZKeyPress(QObject *, QChar &) {}
void TFormBaby::EdtGongjiKeyPress(QObject *, QChar &) {}
void TFormBaby::EdtLiliangKeyPress(QObject *, QChar &) {}
void TFormBaby::EdtRankKeyPress(QObject *, QChar &) {}
