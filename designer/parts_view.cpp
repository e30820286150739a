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
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
    rows_ = PartsList(calculation);
    series_ = calculation.series;
    QStringList headers = {tr("Skupina"), tr("Súčiastka"), tr("Hodnota"), tr("Jednotka"), tr("Štandardná hodnota"),
                           tr("Odchýlka (%)")};
    if (series_)
        headers[4] = QString::fromUtf8(analysis::SeriesName(*series_).data());
    table_->setHorizontalHeaderLabels(headers);
    table_->setColumnHidden(4, !series_);
    table_->setColumnHidden(5, !series_);
    table_->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const PartRow& row = rows_[std::size_t(r)];
        const std::string* texts[] = {&row.group, &row.label, &row.value, &row.unit, &row.standard, &row.deviation};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table_->setItem(r, c, item);
            }
            item->setText(QString::fromStdString(*texts[c]));
            if (c >= 2)
                item->setTextAlignment(c == 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    copy_->setEnabled(!rows_.empty());
}

void PartsView::Copy() const
{
    QApplication::clipboard()->setText(QString::fromStdString(PartsText(rows_, series_)));
}

}  // namespace crossover::designer
