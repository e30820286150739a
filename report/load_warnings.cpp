#include "load_warnings.h"

#include <algorithm>
#include <cmath>

#include "number_format.h"
#include "report.h"
#include "response_files.h"
#include "response_quantities.h"

namespace crossover::report {

namespace {

using crossover::analysis::Complex;
using crossover::analysis::PageResponse;
using crossover::analysis::Response;
using crossover::analysis::Trace;

// Every trace of a response, whatever owns it.
std::vector<const Trace*> AllTraces(const Response& response)
{
    std::vector<const Trace*> traces;
    const auto add = [&traces](const std::vector<NamedTrace>& named) {
        for (const NamedTrace& trace : named)
            traces.push_back(trace.trace);
    };
    for (const PageResponse& page : response.pages) {
        for (const auto& section : page.sections) {
            add(TracesOf(section));
            if (section.spl)
                traces.push_back(&*section.spl);
        }
        add(TracesOf(page));
        if (page.splSum)
            traces.push_back(&*page.splSum);
    }
    for (const auto& driver : response.drivers)
        add(TracesOf(driver));
    return traces;
}

void MarkMissing(const Response& response, std::vector<bool>& missing)
{
    for (const Trace* trace : AllTraces(response))
        for (std::size_t k = 0; k < trace->values.size(); ++k) {
            const Complex z = trace->values[k];
            if (std::isnan(z.real()) || std::isnan(z.imag()))
                missing[k] = true;
        }
}

// The band is unknown where some sample could not be computed.
void MarkMissing(const crossover::analysis::ToleranceBands& bands, std::vector<bool>& missing)
{
    std::vector<const crossover::analysis::Band*> all;
    for (const crossover::analysis::PageBand& page : bands.pages) {
        for (const crossover::analysis::SectionBand& section : page.sections)
            all.insert(all.end(), {&section.gain, &section.input});
        all.insert(all.end(), {&page.sum, &page.load});
    }
    for (const crossover::analysis::DriverBand& driver : bands.drivers)
        all.push_back(&driver.compensated);
    for (const crossover::analysis::Band* band : all)
        for (const Trace* trace : {&band->low, &band->high})
            for (std::size_t k = 0; k < trace->values.size(); ++k)
                if (std::isnan(trace->values[k].real()) || std::isnan(trace->values[k].imag()))
                    missing[k] = true;
}

std::string PageName(const PageResponse& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment)
                          : std::string(crossover::PageCaption(page.page));
}

void AddWarnings(std::vector<LoadWarning>& warnings, const Response& response, long double limit,
                 const std::string& prefix)
{
    for (const PageResponse& page : response.pages)
        if (page.minimumLoadOhms < limit)
            warnings.push_back({(prefix.empty() ? "" : prefix + " ") + PageName(page),
                                (prefix.empty() ? "" : prefix + "-") + PageId(page),
                                page.minimumLoadOhms, page.minimumLoadHz});
}

}  // namespace

std::optional<std::string> MissingValuesMessage(const ResponseReport& report)
{
    const std::vector<long double>& frequencies = report.exact.frequencies;
    std::vector<bool> missing(frequencies.size());
    MarkMissing(report.exact, missing);
    if (report.asBuilt)
        MarkMissing(*report.asBuilt, missing);
    if (report.bands)
        MarkMissing(*report.bands, missing);
    const auto first = std::find(missing.begin(), missing.end(), true);
    if (first == missing.end())
        return std::nullopt;
    const auto last = std::find(missing.rbegin(), missing.rend(), true);
    const std::size_t count = static_cast<std::size_t>(std::count(missing.begin(), missing.end(), true));
    const long double from = frequencies[static_cast<std::size_t>(first - missing.begin())];
    const long double to = frequencies[frequencies.size() - 1 - static_cast<std::size_t>(last - missing.rbegin())];
    return "the response cannot be computed at " + std::to_string(count) + " of " + std::to_string(missing.size())
           + " frequencies, " + (count == 1 ? GeneralText(from) : "from " + GeneralText(from) + " to " + GeneralText(to))
           + " Hz: the values there leave the range of the arithmetic";
}

std::vector<LoadWarning> LoadWarnings(const ResponseReport& report)
{
    std::vector<LoadWarning> warnings;
    if (!report.loadLimitOhms)
        return warnings;
    AddWarnings(warnings, report.exact, *report.loadLimitOhms, "");
    if (report.asBuilt)
        AddWarnings(warnings, *report.asBuilt, *report.loadLimitOhms, report.seriesName);
    return warnings;
}

std::string LoadWarningListing(const std::vector<LoadWarning>& warnings, long double limitOhms, char separator)
{
    if (warnings.empty())
        return "";
    std::string out = "\nPozor: záťaž zosilňovača klesá pod " + WithSeparator(GeneralText(limitOhms), separator)
                      + " Ohm (polovica najnižšej menovitej impedancie)\n";
    for (const LoadWarning& warning : warnings)
        out += "  " + warning.page + ": " + WithSeparator(GeneralText(warning.minimumOhms), separator) + " Ohm pri "
               + WithSeparator(GeneralText(warning.frequencyHz), separator) + " Hz\n";
    return out;
}

std::string LoadWarningJson(const std::vector<LoadWarning>& warnings, long double limitOhms)
{
    if (warnings.empty())
        return "";
    std::string out = "\"load_warning\": {\"limit_ohm\": " + JsonNumber(limitOhms) + ", \"pages\": [";
    for (std::size_t i = 0; i < warnings.size(); ++i)
        out += (i == 0 ? "" : ", ") + std::string("{\"page\": ") + Quoted(warnings[i].pageId)
               + ", \"minimum_load_ohm\": " + JsonNumber(warnings[i].minimumOhms)
               + ", \"minimum_load_frequency_hz\": " + JsonNumber(warnings[i].frequencyHz) + "}";
    return out + "]}";
}

}  // namespace crossover::report
