/*
 * Gives the quick-lookup tests typed access to the window's controls by object name. Each accessor
 * is a thin wrapper over Named, so a test writes SearchBox(window) instead of spelling out the
 * name and the type. Each accessor returns null when the window has no descendant of that name and
 * type, as with the reading controls in a build without text recognition.
 */
#pragma once

// The quick-lookup window's parts, read by their object names.

#include "questionbank/bank_care/bank_merge_action.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "support/named_child.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace lookupwindow {

inline QLineEdit *SearchBox(const QObject *window) { return Named<QLineEdit>(window, "SearchBox"); }
inline QToolButton *PinButton(const QObject *window) { return Named<QToolButton>(window, "PinButton"); }
inline QListView *ResultList(const QObject *window) { return Named<QListView>(window, "ResultList"); }
// Results is found as a model object rather than a widget, since findChild searches every QObject
// descendant.
inline questionbank::LookupResultModel *Results(const QObject *window)
{
    return Named<questionbank::LookupResultModel>(window, "Results");
}
inline QCheckBox *FollowClipboard(const QObject *window) { return Named<QCheckBox>(window, "FollowClipboard"); }
inline QKeySequenceEdit *HotkeyEdit(const QObject *window) { return Named<QKeySequenceEdit>(window, "HotkeyEdit"); }
inline QLabel *StatusLine(const QObject *window) { return Named<QLabel>(window, "StatusLine"); }
inline QToolButton *MenuButton(const QObject *window) { return Named<QToolButton>(window, "MenuButton"); }
// Merge looks up the child named BankMerge, not Merge.
inline questionbank::BankMergeAction *Merge(const QObject *window)
{
    return Named<questionbank::BankMergeAction>(window, "BankMerge");
}
inline questionbank::ResultEditing *ResultEdit(const QObject *window)
{
    return Named<questionbank::ResultEditing>(window, "ResultEdit");
}
// The reading controls it holds (none in a build without text recognition).
inline QPushButton *PickRegionButton(const QObject *window) { return Named<QPushButton>(window, "PickRegionButton"); }
inline QKeySequenceEdit *ReadHotkeyEdit(const QObject *window)
{
    return Named<QKeySequenceEdit>(window, "ReadHotkeyEdit");
}

} // namespace lookupwindow
