#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

#include "design_settings.h"
#include "optimiser.h"

namespace crossover::designer {

// One fit of a page's parts at a time, away from the window's thread: the
// window keeps answering, shows the progress and can stop it.
class Optimisation : public QObject {
    Q_OBJECT

public:
    Optimisation();
    ~Optimisation() override;

    // Starts fitting `page` of `settings`, whose measured files are named from
    // `folder`; false while another fit runs.
    bool Start(const design::DesignSettings& settings, const std::string& folder, const QString& page);
    void Stop();
    bool Running() const { return stop_ != nullptr; }

Q_SIGNALS:
    void Progressed(int percent);
    // The design it started from, and the result; none when stopped. `failure`
    // says in Slovak why there is none otherwise.
    void Ended(const crossover::design::DesignSettings& from,
               const std::optional<crossover::optimise::Result>& result, const QString& failure);

private:
    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

// "Optimalizované 18dB na LR4: súčet RMS 0,77 → 0,35 dB, …", with the program's separator.
QString OptimisationSummary(const optimise::Result& result);

}  // namespace crossover::designer
