// The response plot of the command line and the designer: the report in the plot's own terms.
#include "driver_listing.h"
#include "number_format.h"
#include "plot_elements.h"
#include "response_plot.h"
#include "separator.h"

namespace crossover::report {

namespace {

// "Pásmo tolerancií: 2,5 až 97,5 % z 1000 výhybiek, súčiastky rovnomerne v L ±5 %, C ±5 %, R ±5 %."
std::string BandNote(const crossover::analysis::ToleranceRequest& request, char separator)
{
    const crossover::analysis::Tolerances& t = request.tolerances;
    std::string parts;
    // Pointers to the optionals keep "not given" apart from zero: a kind set to 0 % is still
    // listed, one without a value is left out.
    const std::pair<const char*, const std::optional<long double>*> kinds[] = {
        {"L", &t.inductorPercent}, {"C", &t.capacitorPercent}, {"R", &t.resistorPercent}};
    for (const auto& [name, percent] : kinds)
        if (*percent)
            parts += std::string(parts.empty() ? "" : ", ") + name + " ±" + crossover::plot::Short(**percent, separator, 4)
                     + " %";
    // The percentiles are written out here, apart from kLowPercentile and kHighPercentile, so a
    // change of one has to be made in the other too. With no kind given, the sentence says the
    // parts have exact values.
    return "Pásmo tolerancií: " + WithSeparator("2.5", separator) + " až " + WithSeparator("97.5", separator)
           + " % z " + std::to_string(request.samples) + " výhybiek (semienko " + std::to_string(request.seed)
           + "), súčiastky rovnomerne v " + (parts.empty() ? "presných hodnotách" : parts)
           + "; odpor cievok a reproduktory presne.";
}

}  // namespace

crossover::plot::PlotInput ResponsePlotInput(const ResponseReport& report)
{
    crossover::plot::PlotInput input;
    input.exact = &report.exact;
    // A null pointer tells the plot that there is no as-built response; the bands, reference and
    // overlay below are set only when the report has them.
    input.asBuilt = report.asBuilt ? &*report.asBuilt : nullptr;
    input.seriesName = report.seriesName;
    // Captions go by position in kDrivers, so index d must mean the same driver to whoever reads
    // driverCaptions.
    for (std::size_t d = 0; d < 3; ++d)
        input.driverCaptions[d] = DriverCaption(crossover::analysis::kDrivers[d]);
    input.impedance = report.impedance.values;
    input.crossovers = report.crossovers;
    input.attenuationDb = report.attenuationDb;
    input.loadLimitOhms = crossover::analysis::LoadLimitOhms(report.impedance);
    const auto networks = [](const DriverParts& parts) {
        std::vector<crossover::plot::PlotNetwork> out;
        for (const auto& network : parts.networks)
            out.push_back({network.network, std::string(NetworkCaption(network.network)), network.parts});
        return out;
    };
    // Networks across a measured impedance are held back here and join the measured driver's entry
    // in the next loop, so no driver's networks are passed twice. Such networks reach the plot
    // only if report.measured has files for that driver.
    for (const DriverParts& parts : report.drivers)
        if (!parts.acrossMeasured)
            input.drivers.push_back({parts.driver, parts.model, networks(parts)});
    // Walking kDrivers rather than report.drivers fixes the order of the measured entries,
    // whatever order the parts come in.
    for (const crossover::analysis::Driver driver : crossover::analysis::kDrivers) {
        const auto& files = report.measured[driver];
        if (!files)
            continue;
        // A driver may have only one of the two files; the other's path is then empty. The
        // networks start empty and stay so unless parts across the measured impedance are found.
        crossover::plot::PlotMeasured measured{driver, files->impedance ? files->impedance->path : "",
                                               files->pressure ? files->pressure->path : "", files->offsetMm, {}};
        for (const DriverParts& parts : report.drivers)
            if (parts.driver == driver && parts.acrossMeasured)
                measured.networks = networks(parts);
        input.measured.push_back(std::move(measured));
    }
    // Set before the band note, which is written with the same separator.
    input.decimalSeparator = crossover::DecimalSeparator();
    if (report.bands) {
        input.bands = &*report.bands;
        input.bandNote = BandNote(report.tolerance, input.decimalSeparator);
    }
    if (report.reference) {
        input.reference = &report.reference->response;
        input.referenceName = report.reference->name;
    }
    if (const auto& overlay = report.overlay) {
        crossover::plot::PlotOverlay shown{&overlay->pressure, &overlay->extrapolated, overlay->path, {}};
        // The loop variable has to be a reference: its address is kept, and that of a copy would
        // dangle after each turn. The addresses point into the report's own differences.
        for (const crossover::analysis::Trace& difference : overlay->differences)
            shown.differences.push_back(&difference);
        input.overlay = std::move(shown);
    }
    return input;
}

namespace {

// With the group delays analysed (--group-delay), a panel of them under each level panel.
crossover::plot::PlotView ViewOf(const ResponseReport& report)
{
    crossover::plot::PlotView view;
    // The test for pages comes first because front() on an empty vector is undefined. As in
    // HasDelays, the first page's sum decides for all pages, and the panel's slot is found by the
    // enumerator's value.
    view.panels[static_cast<std::size_t>(crossover::plot::PanelKind::GroupDelay)] =
        !report.exact.pages.empty() && !report.exact.pages.front().sum.delaysMs.empty();
    return view;
}

}  // namespace

std::string ResponseSvg(const ResponseReport& report)
{
    // The view is made from the same report as the input, so the delay panel is switched on only
    // when the exact response has delays to draw.
    return crossover::plot::PlotSvg(ResponsePlotInput(report), ViewOf(report));
}

std::string ResponsePageSvg(const ResponseReport& report, const std::string& pageId)
{
    crossover::plot::PlotView view = ViewOf(report);
    // The page is passed on as its index among the exact response's pages, found by comparing ids.
    // An id that matches none leaves view.page as ViewOf returned it, and if two pages shared an
    // id the later one would be drawn.
    for (std::size_t row = 0; row < report.exact.pages.size(); ++row)
        if (PageId(report.exact.pages[row]) == pageId)
            view.page = row;
    return crossover::plot::PlotSvg(ResponsePlotInput(report), view);
}

}  // namespace crossover::report
