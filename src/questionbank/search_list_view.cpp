/*
 * A read-only, single-selection list for search results whose items share one size. Its horizontal
 * scroll range comes from the model's item width instead of from measured rows.
 */
#include "questionbank/search_list_view.h"

#include "questionbank/line_width.h"
#include "questionbank/search_result_model.h"

#include <QScrollBar>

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

int SearchListView::WidestLine(const QStringList &lines)
{
    // Rebuilt only when there is no meter yet or the font changed, so widths are never measured in
    // a stale font.
    if (!lineWidths_ || lineWidths_->Font() != font())
        lineWidths_ = std::make_unique<LineWidthMeter>(font());
    return lineWidths_->Widest(lines);
}

void SearchListView::SetResultModel(SearchResultModel *model)
{
    resultModel_ = model;
    setModel(model);
    connect(model, &SearchResultModel::ItemWidthChanged, this, [this] { updateGeometries(); });
}

int SearchListView::HorizontalExtent() const
{
    return resultModel_ != nullptr ? resultModel_->ItemWidth() : 0;
}

void SearchListView::updateGeometries()
{
    QListView::updateGeometries();
    const int visible = viewport()->width();
    horizontalScrollBar()->setPageStep(visible);
    // Extent 900 with a 600-pixel viewport gives the range 0 to 300. An extent narrower than the
    // viewport gives 0.
    horizontalScrollBar()->setRange(0, qMax(0, HorizontalExtent() - visible));
}
