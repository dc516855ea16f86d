#pragma once

// The marked-question export dialog "剥离答案": lists the questions holding
// the player's own marker and saves them to a dated text file.

#include "platform/skin/skin.h"

#include <QDateTime>
#include <QLabel>
#include <functional>
#include <memory>

namespace platform::db {
class Connection;
class Query;
}

class TFormBoli : public platform::SkinWindow {
    Q_OBJECT
public:
    TFormBoli(platform::db::Connection &connection, QWidget *mainWindow);
    ~TFormBoli() override;

    platform::SkinMemo *suiMemo1 = nullptr;
    platform::SkinMemo *Memo = nullptr;
    platform::SkinEdit *EdtBiaozhi = nullptr;
    platform::SkinButton *suiButton1 = nullptr; // 开始剥离
    platform::SkinButton *suiButton2 = nullptr; // 导出到Txt
    QLabel *Label1 = nullptr;
    platform::SkinButton *suiButton3 = nullptr; // 关闭
    std::unique_ptr<platform::db::Query> ADOTemp;

    void FormShow(QObject *Sender);
    void suiButton1Click(QObject *Sender);
    void suiButton2Click(QObject *Sender);
    void suiButton3Click(QObject *Sender);

    // Shows the dialog without blocking; when it is already shown it is only
    // brought to the front.
    void ShowModeless();

    // Where exports go and what time it is; tests replace them.
    std::function<QString()> ExportDirectory;
    std::function<QDateTime()> Now;

private:
    QWidget *mainWindow_;
};
