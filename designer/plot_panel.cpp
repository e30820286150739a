#include "plot_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "plot_widget.h"

namespace crossover::designer {

namespace {

// The switches in the order of the legend's items, and the flag each one sets.
const char* const kCaptions[] = {"Hlbokotónový", "Stredotónový", "Vysokotónový",  "Súčet",        "Záťaž",
                                 "Reproduktor",  "s kompenzáciou", "Presné hodnoty", "Ako postavené"};

bool& Flag(plot::VisibleTraces& visible, int index)
{
    switch (index) {
    case 0: case 1: case 2: return visible.sections[std::size_t(index)];
    case 3: return visible.sum;
    case 4: return visible.load;
    case 5: return visible.driverOwn;
    case 6: return visible.driverCompensated;
    case 7: return visible.exact;
    default: break;
    }
    return visible.asBuilt;
}

}  // namespace

PlotPanel::PlotPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two lines: the sections and what they add up to, then the drivers' impedances and the two sets of values.
    QHBoxLayout* lines[] = {new QHBoxLayout, new QHBoxLayout};
    lines[0]->addWidget(new QLabel(tr("Zobraziť:")));
    for (int i = 0; i < int(std::size(kCaptions)); ++i) {
        auto* box = new QCheckBox(tr(kCaptions[i]));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this] { Apply(); });
        lines[i < 5 ? 0 : 1]->addWidget(box);
        switches_.append(box);
    }
    phase_ = new QCheckBox(tr("&Fáza"));
    connect(phase_, &QCheckBox::toggled, this, [this] { Apply(); });
    lines[0]->addWidget(phase_);
    for (QHBoxLayout* line : lines) {
        line->addStretch();
        layout->addLayout(line);
    }
    plot_ = new PlotWidget;
    layout->addWidget(plot_, 1);
    readout_ = new QLabel(tr("Ukážte myšou na krivku; koliesko a ťahanie menia rozsah, dvojklik ho vráti."));
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(plot_, &PlotWidget::ReadoutChanged, readout_, [this](const QString& text) {
        readout_->setText(text.isEmpty() ? tr("Ukážte myšou na krivku; koliesko a ťahanie menia rozsah, dvojklik ho vráti.")
                                         : text);
    });
    layout->addWidget(readout_);
}

void PlotPanel::Apply()
{
    plot::PlotView view = plot_->View();
    for (int i = 0; i < switches_.size(); ++i)
        Flag(view.visible, i) = switches_[i]->isChecked();
    view.phase = phase_->isChecked();
    plot_->SetView(view);
}

}  // namespace crossover::designer
