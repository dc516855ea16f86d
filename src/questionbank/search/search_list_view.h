#pragma once

// A list box of the search page over a SearchResultModel: single selection,
// lines cut at the right edge (never elided), and a horizontal scroll range
// of the model's item width minus the visible width, kept even while the
// list is empty, as a list box keeps its horizontal extent.

#include <QListView>
#include <memory>

class LineWidthMeter;

class SearchResultModel;

class SearchListView : public QListView {
    Q_OBJECT
public:
    explicit SearchListView(QWidget *parent = nullptr);
    ~SearchListView() override;

    void SetResultModel(SearchResultModel *model);
    // The horizontal extent: the model's item width.
    int HorizontalExtent() const;

    // The width in this list's font of the widest of the numbered lines
    // "k-text" of `texts`.
    int WidestNumberedLine(const QStringList &texts);

protected:
    void updateGeometries() override;

private:
    SearchResultModel *resultModel_ = nullptr;
    std::unique_ptr<LineWidthMeter> lineWidths_;
};
