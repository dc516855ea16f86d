#pragma once

// The batch import box: a memo that also takes text files dropped onto it,
// so that an exported answer file can be brought back without copy and paste.

#include "platform/skin/skin.h"

#include <QList>
#include <QUrl>

namespace questionbank {

class ImportMemo : public platform::SkinMemo {
    Q_OBJECT
public:
    explicit ImportMemo(QWidget *parent = nullptr);

    // Inserts the text of each local file at the cursor, one after the other;
    // when one of them cannot be read, nothing is inserted.
    void InsertFiles(const QList<QUrl> &urls);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace questionbank
