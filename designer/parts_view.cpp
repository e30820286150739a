#include "parts_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace crossover::designer {

PartsView::PartsView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_ = new QTableWidget(0, kColumns);
    // Only a part's value and a coil's resistance are typed here, opened by typing or a double click.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // Rows as tall as their text needs: the list shares the window's height with the plot.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setHorizontalHeaderLabels({tr("Skupina"), tr("Súčiastka"), tr("Hodnota"), tr("Jednotka"),
                                       tr("Vypočítaná hodnota"), tr("Štandardná hodnota"), tr("Odchýlka (%)"),
                                       tr("Odpor cievky (Ω)"), tr("Závity"), tr("Drôt (mm)"), tr("Dĺžka drôtu (m)"),
                                       tr("Namáhanie"), tr("Jednotka"), tr("Pri (Hz)")});
    connect(table_, &QTableWidget::itemChanged, this, &PartsView::OnItemChanged);
    layout->addWidget(table_);
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(tr("&Kopírovať súčiastky"));
    connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });
    buttons->addStretch();
    buttons->addWidget(copy_);
    layout->addLayout(buttons);
}

void PartsView::Show(const Calculation& calculation, bool stale)
{
    const QSignalBlocker blocker(table_);
    std::vector<PartRow> rows = PartsList(calculation);
    const PartsColumns before = ColumnsOf(rows_, series_);
    const PartsColumns after = ColumnsOf(rows, calculation.series);
    // Measuring every cell is the dearest part of an edit; the widths change with the
    // set of parts and columns, hardly ever with a value.
    const bool reshaped = rows.size() != rows_.size() || calculation.series != series_ || table_->rowCount() == 0
                          || before.winding != after.winding || before.stress != after.stress
                          || before.computed != after.computed;
    rows_ = std::move(rows);
    stale_ = stale;
    series_ = calculation.series;
    bool coils = false;
    for (const PartRow& row : rows_)
        coils = coils || !row.cellId.empty();
    if (reshaped) {
        if (series_)
            table_->horizontalHeaderItem(Standard)->setText(QString::fromUtf8(analysis::SeriesName(*series_).data()));
        table_->setColumnHidden(Standard, !series_);
        table_->setColumnHidden(Deviation, !series_);
        table_->setRowCount(int(rows_.size()));
    }
    // A coil's resistance can be typed whenever there is a coil; the rest only when known.
    table_->setColumnHidden(Resistance, !coils);
    table_->setColumnHidden(Computed, !after.computed);
    for (const Column column : {Turns, WireMm, WireLength})
        table_->setColumnHidden(column, !after.winding);
    for (const Column column : {Rating, RatingUnit, RatingHz})
        table_->setColumnHidden(column, !after.stress);
    for (int r = 0; r < int(rows_.size()); ++r) {
        const PartRow& row = rows_[std::size_t(r)];
        const std::string* texts[] = {&row.group, &row.label, &row.value, &row.unit, &row.computed, &row.standard,
                                      &row.deviation, &row.dcr, &row.turns, &row.wireMm, &row.wireLengthM,
                                      &row.rating, &row.ratingUnit, &row.ratingHz};
        static_assert(std::size(texts) == kColumns);
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                // Numbers to the right, words to the left.
                if (c >= Value && c != Unit && c != RatingUnit)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                else
                    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                table_->setItem(r, c, item);
            }
            const QString text = QString::fromStdString(*texts[c]);
            if (item->text() != text)
                item->setText(text);
            Qt::ItemFlags flags = Qt::ItemIsSelectable;
            if (!stale_)
                flags |= Qt::ItemIsEnabled;
            if (((c == Resistance && !row.cellId.empty()) || (c == Value && !row.partId.empty())) && !stale_)
                flags |= Qt::ItemIsEditable;
            if (item->flags() != flags)
                item->setFlags(flags);
        }
        // The whole texts where the columns hold them short or in pieces.
        const std::pair<Column, const std::string*> tips[] = {{Group, &row.group}, {Turns, &row.winding}, {Rating, &row.stress}};
        for (const auto& [column, text] : tips)
            if (table_->item(r, column)->toolTip() != QString::fromStdString(*text))
                table_->item(r, column)->setToolTip(QString::fromStdString(*text));
        // An estimate stands aside from a measured value; a wrong one is marked as the entries are.
        QTableWidgetItem* resistance = table_->item(r, Resistance);
        QFont font = resistance->font();
        font.setItalic(row.dcrEstimated);
        resistance->setFont(font);
        resistance->setForeground(row.dcrEstimated ? QBrush(QColor(110, 110, 110)) : QBrush());
        resistance->setBackground(row.dcrWrong ? QBrush(QColor(255, 220, 220)) : QBrush());
        resistance->setToolTip(row.dcrEstimated ? tr("odhad z drôtu; nameraný odpor ho nahradí")
                               : row.cellId.empty() ? QString()
                                                    : tr("nameraný odpor cievky; prázdne: odhad z drôtu"));
        // A value of the user's choosing stands out from the computed ones, the computed one beside it.
        QTableWidgetItem* value = table_->item(r, Value);
        QFont bold = value->font();
        bold.setBold(row.chosen);
        value->setFont(bold);
        value->setBackground(row.valueWrong ? QBrush(QColor(255, 220, 220)) : QBrush());
        value->setToolTip(row.valueWrong ? tr("hodnota musí byť kladné reálne číslo; prázdne: vypočítaná %1 %2")
                                               .arg(QString::fromStdString(row.computed), QString::fromStdString(row.unit))
                          : row.chosen ? tr("zadaná hodnota, vypočítaná %1 %2; prázdne: vypočítaná")
                                             .arg(QString::fromStdString(row.computed), QString::fromStdString(row.unit))
                          : row.partId.empty() ? QString()
                                               : tr("vypočítaná hodnota; zadajte vlastnú"));
    }
    if (reshaped) {
        table_->resizeColumnsToContents();
        // The longest groups name a driver's network; cut short, they are read whole in their tooltips.
        const int group = table_->fontMetrics().horizontalAdvance(QStringLiteral("12 dB/okt. – Pásmový priepust")) + 12;
        if (table_->columnWidth(Group) > group)
            table_->setColumnWidth(Group, group);
    }
    copy_->setEnabled(!rows_.empty() && !stale_);
}

void PartsView::OnItemChanged(QTableWidgetItem* item)
{
    if (item->row() >= int(rows_.size()))
        return;
    const PartRow& row = rows_[std::size_t(item->row())];
    if (item->column() == Value) {
        const QString text = item->text().trimmed();
        // The value left as it stands, computed or chosen, changes nothing.
        if (row.partId.empty() || text.toStdString() == row.value)
            return;
        const std::string part = row.partId;
        QMetaObject::invokeMethod(this, [this, part, text] { Q_EMIT ValueEdited(part, text); }, Qt::QueuedConnection);
        return;
    }
    if (item->column() != Resistance)
        return;
    if (row.cellId.empty() || item->text().toStdString() == row.dcr)
        return;
    // The list is rebuilt from the new calculation: not while its editor still commits.
    const std::string cell = row.cellId;
    const QString text = item->text().trimmed();
    QMetaObject::invokeMethod(this, [this, cell, text] { Q_EMIT ResistanceEdited(cell, text); }, Qt::QueuedConnection);
}

void PartsView::Copy() const
{
    if (stale_)
        return;
    QApplication::clipboard()->setText(QString::fromStdString(PartsText(rows_, series_)));
}

}  // namespace crossover::designer
