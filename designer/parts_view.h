#pragma once

#include <QWidget>

#include "parts_list.h"

class QPushButton;
class QTableWidget;

namespace crossover::designer {

// The parts of the last calculation, with a button that copies them as text.
class PartsView : public QWidget {
    Q_OBJECT

public:
    explicit PartsView(QWidget* parent = nullptr);

    void Show(const Calculation& calculation);
    // Puts the list on the clipboard, tab-separated with a header.
    void Copy() const;

    QTableWidget* Table() const { return table_; }
    const std::vector<PartRow>& Rows() const { return rows_; }

private:
    QTableWidget* table_;
    QPushButton* copy_;
    std::vector<PartRow> rows_;
    std::optional<analysis::ESeries> series_;
};

}  // namespace crossover::designer
