#pragma once

#include <QWidget>

#include "design_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace crossover::designer {

class PlotWidget;

// The plot with its legend of switches, one per kind of trace, the page and
// panels it shows, and the readout under it.
class PlotPanel : public QWidget {
    Q_OBJECT

public:
    explicit PlotPanel(QWidget* parent = nullptr);

    PlotWidget& Plot() const { return *plot_; }
    QCheckBox* Phase() const { return panels_[1]; }
    // The panels' switches: level, phase, the amplifier's load, group delay.
    const QList<QCheckBox*>& PanelSwitches() const { return panels_; }
    QComboBox* PageChoice() const { return page_; }
    QLabel* ReadoutLabel() const { return readout_; }

    // The page and panels chosen, which the window keeps with the design.
    const design::PlotSettings& Choice() const { return choice_; }
    // Shows a choice without telling of it.
    void SetChoice(const design::PlotSettings& choice);

Q_SIGNALS:
    // The user chose another page or panel.
    void ChoiceChanged();

private:
    void Apply();
    void FillPages();
    void OnPanelToggled();

    PlotWidget* plot_;
    QList<QCheckBox*> switches_;
    QList<QCheckBox*> panels_;
    QComboBox* page_;
    QLabel* readout_;
    design::PlotSettings choice_;
};

}  // namespace crossover::designer
