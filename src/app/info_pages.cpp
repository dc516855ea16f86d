// Pages "查询必知", "关注灾区" and "更多帮助".
#include "app/Frmbaby.h"

void TFormBaby::BuildNotesPage() {}
void TFormBaby::BuildReliefPage() {}
void TFormBaby::BuildHelpPage() {}
void TFormBaby::OpenReliefPage() {}
