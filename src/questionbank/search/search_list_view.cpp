#include "questionbank/search/search_list_view.h"

#include "questionbank/search/line_width.h"
#include "questionbank/search/search_result_model.h"

#include <QScrollBar>
#include <climits>

SearchListView::SearchListView(QWidget *parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

SearchListView::~SearchListView() = default;

int SearchListView::WidestNumberedLine(const QStringList &texts)
{
    if (!lineWidths_ || lineWidths_->Font() != font())
        lineWidths_ = std::make_unique<LineWidthMeter>(font());
    return lineWidths_->WidestNumberedLine(texts);
}

void SearchListView::SetResultModel(SearchResultModel *model)
{
    resultModel_ = model;
    setModel(model);
    connect(model, &SearchResultModel::ItemWidthChanged, this, [this] { updateGeometries(); });
    connect(model, &SearchResultModel::ExpectedRowsChanged, this, [this] { updateGeometries(); });
}

int SearchListView::HorizontalExtent() const
{
    return resultModel_ != nullptr ? resultModel_->ItemWidth() : 0;
}

void SearchListView::updateGeometries()
{
    // The list view sets a horizontal range of its own (0 while it is empty);
    // the scroll area must only ever see the extent's range, or the scroll
    // bar would be hidden and shown again on every layout, each time
    // resizing the viewport and asking for another layout.
    QScrollBar *bar = horizontalScrollBar();
    {
        const QSignalBlocker blocker(bar);
        QListView::updateGeometries();
    }
    const int visible = viewport()->width();
    bar->setPageStep(visible);
    bar->setRange(0, qMax(0, HorizontalExtent() - visible));

    // While a result is still arriving, the vertical range (one step a line)
    // already stands for the lines foretold: the thumb shows about the whole
    // result at the keystroke and hardly moves when the rest arrives.
    if (resultModel_ != nullptr && resultModel_->ExpectedRows() > resultModel_->rowCount()) {
        QScrollBar *lines = verticalScrollBar();
        const int shown = qMax(1, viewport()->height() / qMax(1, resultModel_->ItemHeight()));
        const int expected = int(qMin<qsizetype>(resultModel_->ExpectedRows(), INT_MAX));
        lines->setRange(0, qMax(lines->maximum(), expected - shown));
    }
}
