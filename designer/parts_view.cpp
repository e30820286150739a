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
    table_ = new QTableWidget(0, 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(tr("&Kopírovať súčiastky"));
    connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });
    buttons->addStretch();
    buttons->addWidget(copy_);
    layout->addLayout(buttons);
}

void PartsView::Show(const Calculation& calculation)
{
    std::vector<PartRow> rows = PartsList(calculation);
    // Measuring every cell is the dearest part of an edit; the widths change with the
    // set of parts, hardly ever with a value.
    const bool reshaped = rows.size() != rows_.size() || calculation.series != series_ || table_->rowCount() == 0;
    rows_ = std::move(rows);
    series_ = calculation.series;
    if (reshaped) {
        QStringList headers = {tr("Skupina"), tr("Súčiastka"), tr("Hodnota"), tr("Jednotka"), tr("Štandardná hodnota"),
                               tr("Odchýlka (%)")};
        if (series_)
            headers[4] = QString::fromUtf8(analysis::SeriesName(*series_).data());
        table_->setHorizontalHeaderLabels(headers);
        table_->setColumnHidden(4, !series_);
        table_->setColumnHidden(5, !series_);
        table_->setRowCount(int(rows_.size()));
    }
    for (int r = 0; r < int(rows_.size()); ++r) {
        const PartRow& row = rows_[std::size_t(r)];
        const std::string* texts[] = {&row.group, &row.label, &row.value, &row.unit, &row.standard, &row.deviation};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                if (c >= 2)
                    item->setTextAlignment(c == 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(r, c, item);
            }
            const QString text = QString::fromStdString(*texts[c]);
            if (item->text() != text)
                item->setText(text);
        }
    }
    if (reshaped)
        table_->resizeColumnsToContents();
    copy_->setEnabled(!rows_.empty());
}

void PartsView::Copy() const
{
    QApplication::clipboard()->setText(QString::fromStdString(PartsText(rows_, series_)));
}

}  // namespace crossover::designer
