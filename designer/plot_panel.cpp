#include "plot_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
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

// The panels' switches, by plot::PanelKind, and the setting each one is.
struct PanelSwitch {
    const char* caption;
    const char* tip;
    bool design::PlotSettings::*shown;
};
const PanelSwitch kPanels[] = {{"Úroveň", "Úroveň sekcií a súčtu (SPL s meraniami tlaku)", &design::PlotSettings::level},
                               {"&Fáza", "Fáza sekcií a súčtu", &design::PlotSettings::phase},
                               {"Záťaž zosilňovača", "Impedancia, ktorú výhybka ukazuje zosilňovaču", &design::PlotSettings::load},
                               {"Oneskorenie", "Skupinové oneskorenie sekcií a súčtu v ms", &design::PlotSettings::groupDelay},
                               {"Skok", "Odozva súčtu na jednotkový skok v čase", &design::PlotSettings::step}};
static_assert(std::size(kPanels) == plot::kPanelKinds);

const char* const kHint = "Ukážte myšou na krivku; koliesko a ťahanie menia rozsah, dvojklik ho vráti.";

}  // namespace

PlotPanel::PlotPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page and its panels; the sections and what they add up to; the drivers'
    // impedances and the two sets of values.
    QHBoxLayout* lines[] = {new QHBoxLayout, new QHBoxLayout, new QHBoxLayout};
    auto* pageLabel = new QLabel(tr("Strana &grafu:"));
    page_ = new QComboBox;
    page_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pageLabel->setBuddy(page_);
    lines[0]->addWidget(pageLabel);
    lines[0]->addWidget(page_);
    lines[0]->addSpacing(12);
    lines[0]->addWidget(new QLabel(tr("Panely:")));
    for (const PanelSwitch& panel : kPanels) {
        auto* box = new QCheckBox(tr(panel.caption));
        box->setToolTip(tr(panel.tip));
        box->setChecked(choice_.*panel.shown);
        connect(box, &QCheckBox::toggled, this, [this] { OnPanelToggled(); });
        lines[0]->addWidget(box);
        panels_.append(box);
    }
    connect(page_, &QComboBox::activated, this, [this](int index) {
        // The last item is every page.
        choice_.page = index + 1 == page_->count()
                           ? std::nullopt
                           : std::optional<std::string>(page_->itemData(index).toString().toStdString());
        plot_->SetPage(choice_.page);
        Q_EMIT ChoiceChanged();
    });

    lines[1]->addWidget(new QLabel(tr("Zobraziť:")));
    for (int i = 0; i < int(std::size(kCaptions)); ++i) {
        auto* box = new QCheckBox(tr(kCaptions[i]));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this] { Apply(); });
        lines[i < 5 ? 1 : 2]->addWidget(box);
        switches_.append(box);
    }
    switches_.back()->setToolTip(
        tr("Ako postavené: krivky so súčiastkami zaokrúhlenými na štandardné hodnoty zvoleného radu (napr. E12), "
           "tenšie a prerušované; presné hodnoty výpočtu plnou čiarou."));
    for (QHBoxLayout* line : lines) {
        line->addStretch();
        layout->addLayout(line);
    }
    plot_ = new PlotWidget;
    connect(plot_, &PlotWidget::PagesChanged, this, [this] { FillPages(); });
    layout->addWidget(plot_, 1);
    // Two lines of its own height, as wide as the window gives: a long readout
    // wraps there and never widens the window.
    readout_ = new QLabel(tr(kHint));
    readout_->setTextFormat(Qt::PlainText);
    readout_->setWordWrap(true);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    readout_->setFixedHeight(2 * readout_->fontMetrics().lineSpacing() + 2);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(plot_, &PlotWidget::ReadoutChanged, readout_,
            [this](const QString& text) { readout_->setText(text.isEmpty() ? tr(kHint) : text); });
    layout->addWidget(readout_);
    Apply();
}

void PlotPanel::SetChoice(const design::PlotSettings& choice)
{
    choice_ = choice;
    for (int i = 0; i < panels_.size(); ++i) {
        const QSignalBlocker blocker(panels_[i]);
        panels_[i]->setChecked(choice_.*kPanels[i].shown);
    }
    plot_->SetPage(choice_.page);
    Apply();
    FillPages();
}

void PlotPanel::OnPanelToggled()
{
    for (int i = 0; i < panels_.size(); ++i)
        choice_.*kPanels[i].shown = panels_[i]->isChecked();
    Apply();
    Q_EMIT ChoiceChanged();
}

void PlotPanel::FillPages()
{
    const QSignalBlocker blocker(page_);
    page_->clear();
    for (const auto& [id, caption] : plot_->Pages())
        page_->addItem(caption, QString::fromStdString(id));
    page_->addItem(tr("Všetky strany"), QString());
    const std::optional<std::string> shown = plot_->ShownPage();
    page_->setCurrentIndex(shown ? page_->findData(QString::fromStdString(*shown)) : page_->count() - 1);
}

void PlotPanel::Apply()
{
    plot::PlotView view = plot_->View();
    for (int i = 0; i < switches_.size(); ++i)
        Flag(view.visible, i) = switches_[i]->isChecked();
    for (int i = 0; i < panels_.size(); ++i)
        view.panels[std::size_t(i)] = panels_[i]->isChecked();
    plot_->SetView(view);
}

}  // namespace crossover::designer
