// Page "资料收集": the growth report.
#include "app/Frmbaby.h"

void TFormBaby::BuildReportPage() {}
void TFormBaby::ResetReportPage() {}
void TFormBaby::BtnStarClick(QObject *) {}
