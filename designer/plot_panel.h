#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace crossover::designer {

class PlotWidget;

// The plot with its legend of switches, one per kind of trace, and the readout under it.
class PlotPanel : public QWidget {
    Q_OBJECT

public:
    explicit PlotPanel(QWidget* parent = nullptr);

    PlotWidget& Plot() const { return *plot_; }
    QCheckBox* Phase() const { return phase_; }
    QLabel* ReadoutLabel() const { return readout_; }

private:
    void Apply();

    PlotWidget* plot_;
    QList<QCheckBox*> switches_;
    QCheckBox* phase_;
    QLabel* readout_;
};

}  // namespace crossover::designer
