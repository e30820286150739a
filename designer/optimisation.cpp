/*
 * Runs one optimisation at a time on a worker thread and words its outcome for the user. Start
 * copies the settings, folder and page into the job, which keeps its own measurement store, so the
 * caller may go on editing meanwhile. Progress and the outcome return as queued calls to the
 * object's own thread, where the signals are emitted. The stop flag is shared by both threads, and
 * holding one also marks a run as under way.
 */
#include "optimisation.h"

#include "separator.h"

namespace crossover::designer {

namespace {

QString Db(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
}

QString WhyNot(const optimise::ERequest& error, const QString& page)
{
    switch (error.Fault()) {
    case optimise::RequestFault::UnknownPage:
    case optimise::RequestFault::PageMissing: return Optimisation::tr("návrh nemá stranu %1").arg(page);
    case optimise::RequestFault::NotAnalysed: return Optimisation::tr("návrh nemá priebeh");
    case optimise::RequestFault::NothingFree: break;
    }
    return Optimisation::tr("všetky súčiastky strany %1 sú zadané").arg(page);
}

}  // namespace

Optimisation::Optimisation()
{
    pool_.setMaxThreadCount(1);
}

Optimisation::~Optimisation()
{
    // The job uses this object, so it has to finish before the members go; raising the flag first
    // shortens the wait.
    Stop();
    pool_.waitForDone();
}

bool Optimisation::Start(const design::DesignSettings& settings, const std::string& folder, const QString& page)
{
    if (stop_)
        return false;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    pool_.start([this, settings, folder, page, stop] {
        optimise::Request request;
        request.page = page.toStdString();
        std::optional<optimise::Result> result;
        QString failure;
        int shown = -1;
        const auto progress = [&](double share) {
            const int percent = static_cast<int>(share * 100);
            // Queues a call only when the whole percent changes: 0.421 and 0.428 both give 42,
            // sent once. Starting from -1 lets 0 through.
            if (percent != shown)
                QMetaObject::invokeMethod(this, [this, percent] { Q_EMIT Progressed(percent); }, Qt::QueuedConnection);
            shown = percent;
        };
        try {
            engine::MeasurementStore store;
            result = optimise::Optimise(settings, {folder, true}, request, store, stop.get(), progress);
        } catch (const optimise::ERequest& error) {
            failure = WhyNot(error, page);
        } catch (const std::exception&) {
            failure = tr("výpočet zlyhal");
        }
        QMetaObject::invokeMethod(
            this,
            [this, settings, result, failure] {
                // Cleared before the signal, so that a slot answering Ended can call Start again
                // at once.
                stop_.reset();
                Q_EMIT Ended(settings, result, failure);
            },
            Qt::QueuedConnection);
    });
    stop_ = std::move(stop);
    return true;
}

void Optimisation::Stop()
{
    // Only asks: the run counts as under way, and Start keeps refusing, until its queued end
    // arrives.
    if (stop_)
        *stop_ = true;
}

QString OptimisationSummary(const optimise::Result& result)
{
    QString sections;
    // Sections are paired by index, so `after` must hold at least as many as `before`, in the same
    // order.
    for (std::size_t i = 0; i < result.before.sections.size(); ++i)
        sections += QStringLiteral(", %1 %2 → %3")
                        .arg(QString::fromStdString(result.before.sections[i].name), Db(result.before.sections[i].rmsDb),
                             Db(result.after.sections[i].rmsDb));
    return Optimisation::tr("Optimalizované %1 na %2 (%3): odchýlka súčtu RMS %4 → %5 dB, max %6 → %7 dB; RMS%8 dB.")
                .arg(QString::fromStdString(result.page), QString::fromStdString(analysis::AlignmentPageName(result.target)),
             QString::fromLatin1(analysis::SeriesName(result.series)), Db(result.before.sum.rmsDb),
             Db(result.after.sum.rmsDb), Db(result.before.sum.maxDb), Db(result.after.sum.maxDb), sections);
}

}  // namespace crossover::designer
