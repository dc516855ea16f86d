#pragma once

// The batch import dialog "批量导入": one question+answer line per row.

#include "platform/skin/skin.h"
#include "questionbank/dialogs/import_memo.h"

#include <QLabel>
#include <memory>

namespace platform::db {
class Connection;
class Query;
}

class TFormDao : public platform::SkinWindow {
    Q_OBJECT
public:
    explicit TFormDao(platform::db::Connection &connection, QWidget *parent = nullptr);
    ~TFormDao() override;

    questionbank::ImportMemo *Memo = nullptr;
    QLabel *Label1 = nullptr;
    platform::SkinButton *suiButton1 = nullptr; // 开始导入
    platform::SkinButton *suiButton2 = nullptr; // 关闭
    std::unique_ptr<platform::db::Query> ADOTemp;

    void FormShow(QObject *Sender);
    void suiButton1Click(QObject *Sender);
    void suiButton2Click(QObject *Sender);

signals:
    // An import stored rows.
    void QuestionsChanged();

private:
    // The cursor at the start of line `number` (from 1) of the box.
    void PutCursorOnLine(int number);
};
