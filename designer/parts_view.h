#pragma once

#include <QWidget>

#include "parts_list.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace crossover::designer {

// The parts of the last calculation, with a button that copies them as text.
class PartsView : public QWidget {
    Q_OBJECT

public:
    explicit PartsView(QWidget* parent = nullptr);

    // Stale parts are those of the design before it went wrong: greyed, neither typed into nor copied.
    void Show(const Calculation& calculation, bool stale = false);
    bool Stale() const { return stale_; }
    // Puts the list on the clipboard, tab-separated with a header.
    void Copy() const;

    QTableWidget* Table() const { return table_; }
    const std::vector<PartRow>& Rows() const { return rows_; }

    // The list's columns, in their order; a part's own value is typed into Value,
    // a coil's measured resistance into Resistance.
    enum Column {
        Group, Label, Value, Unit, Computed, Standard, Deviation, Resistance,
        Turns, WireMm, WireLength, Rating, RatingUnit, RatingHz, kColumns
    };

Q_SIGNALS:
    // A coil's resistance typed into the list; empty text takes it back.
    void ResistanceEdited(const std::string& cellId, const QString& text);
    // A part's value typed into the list in place of the computed one; empty text takes it back.
    void ValueEdited(const std::string& partId, const QString& text);

private:
    void OnItemChanged(QTableWidgetItem* item);

    QTableWidget* table_;
    QPushButton* copy_;
    std::vector<PartRow> rows_;
    std::optional<analysis::ESeries> series_;
    bool stale_ = false;
};

}  // namespace crossover::designer
