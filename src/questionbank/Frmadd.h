#pragma once

// The add-question dialog "增加题库": stores one question with its answer per
// save; its button "批量导入" opens the batch import dialog.

#include "platform/skin/skin.h"

#include <QLabel>
#include <memory>

namespace platform::db {
class Connection;
class Query;
}
class TFormDao;

class TFormAdd : public platform::SkinWindow {
    Q_OBJECT
public:
    TFormAdd(platform::db::Connection &connection, QWidget *mainWindow);
    // The batch import dialog that "批量导入" opens (created after this one).
    void SetImportDialog(TFormDao *formDao) { FormDao = formDao; }
    ~TFormAdd() override;

    std::unique_ptr<platform::db::Query> ADOQuestion;
    QLabel *Label1 = nullptr;
    platform::SkinMemo *MemoQ = nullptr;
    QLabel *Label2 = nullptr;
    platform::SkinEdit *EdtA = nullptr;
    platform::SkinButton *suiButton4 = nullptr; // 批量导入
    platform::SkinButton *suiButton1 = nullptr; // 保存并新建
    platform::SkinButton *suiButton2 = nullptr; // 保存
    platform::SkinButton *suiButton3 = nullptr; // 关闭

    void FormShow(QObject *Sender);
    void suiButton1Click(QObject *Sender);
    void suiButton2Click(QObject *Sender);
    void suiButton3Click(QObject *Sender);
    void suiButton4Click(QObject *Sender);

private:
    // The save both save buttons share: false (after the message) when a box
    // is empty, true once the row is stored.
    bool SaveQuestion();

    TFormDao *FormDao = nullptr;
    QWidget *mainWindow_;
};
