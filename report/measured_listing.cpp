#include "measured_listing.h"

#include "driver_listing.h"
#include "number_format.h"
#include "number_text.h"
#include "report.h"
#include "response_files.h"

namespace crossover::report {

using crossover::analysis::Driver;
using crossover::analysis::Measurement;
using crossover::analysis::MeasurementKind;

namespace {

// "docs/woofer.frd, 15 až 10000 Hz, fáza vypočítaná (minimálna fáza)"
std::string FileText(const MeasuredFile& file)
{
    const Measurement& rows = file.rows;
    return file.path + ", " + crossover::NumberToText(rows.hertz.front()) + " až "
           + crossover::NumberToText(rows.hertz.back()) + " Hz, "
           + (rows.HasPhase() ? "fáza meraná" : "fáza vypočítaná (minimálna fáza)");
}

std::string FileJson(const MeasuredFile& file)
{
    const Measurement& rows = file.rows;
    return "{\"file\": " + Quoted(file.path) + ", \"from_hz\": " + JsonNumber(rows.hertz.front())
           + ", \"to_hz\": " + JsonNumber(rows.hertz.back()) + ", \"rows\": " + std::to_string(rows.hertz.size())
           + ", \"phase\": " + (rows.HasPhase() ? "\"measured\"" : "\"computed\"") + "}";
}

}  // namespace

std::string DriversListing(std::span<const DriverParts> parts, const MeasuredFilesByDriver& measured,
                           const std::string& seriesName)
{
    std::string out;
    for (const Driver driver : crossover::analysis::kDrivers) {
        const DriverParts* p = engine::PartsOf(parts, driver);
        const auto& files = measured[driver];
        if (!files) {
            if (p)
                out += DriverPartsListing({p, 1}, seriesName);
            continue;
        }
        out += "\n" + std::string(DriverCaption(driver)) + " reproduktor: ";
        if (!p)
            out += "merané súbory\n";
        else
            out += ModelText(p->model) + (p->acrossMeasured ? " (pre kompenzáciu)\n" : "\n");
        if (files->impedance)
            out += "  impedancia: " + FileText(*files->impedance) + "\n";
        if (files->pressure)
            out += "  frekvenčná charakteristika: " + FileText(*files->pressure) + "\n";
        if (files->offsetMm != 0)
            out += "  posun akustického stredu: " + crossover::NumberToText(files->offsetMm) + " mm\n";
        if (p)
            out += NetworksListing(*p, seriesName);
    }
    return out;
}

std::string MeasuredJson(const MeasuredFilesByDriver& measured)
{
    std::string out = "[";
    for (const Driver driver : crossover::analysis::kDrivers) {
        const auto& files = measured[driver];
        if (!files)
            continue;
        out += (out.size() == 1 ? "{\"driver\": " : ", {\"driver\": ") + Quoted(std::string(DriverId(driver)));
        if (files->impedance)
            out += ", \"impedance\": " + FileJson(*files->impedance);
        if (files->pressure)
            out += ", \"pressure\": " + FileJson(*files->pressure);
        out += ", \"offset_mm\": " + JsonNumber(files->offsetMm) + "}";
    }
    return out + "]";
}

}  // namespace crossover::report
