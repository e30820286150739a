// The response as a printable plot: one row per slope page, the levels on the
// left and the amplifier's load on the right, labelled in the program's language.
#include <algorithm>
#include <cmath>
#include <string>

#include "plot_elements.h"
#include "response_files.h"
#include "separator.h"

namespace {

using namespace plot;
using crossover::analysis::Driver;
using crossover::analysis::DriverImpedanceResponse;
using crossover::analysis::DriverModel;
using crossover::analysis::PageResponse;
using crossover::analysis::Response;
using crossover::analysis::SectionResponse;

constexpr double kWidth = 980;
constexpr double kRowTop = 104;
constexpr double kLegendLine = 18;  // a second legend line for the modelled drivers
constexpr double kNoteLine = 12;
constexpr double kRowHeight = 272;
constexpr double kLevelTop = 6;     // dB at the top edge
constexpr double kLevelBottom = -40;

const char* const kFont = "'Liberation Sans', 'DejaVu Sans', Arial, sans-serif";

const char* Colour(Driver driver)
{
    switch (driver) {
    case Driver::Woofer: return "#1f5fa8";
    case Driver::Midrange: return "#2e8b3a";
    case Driver::Tweeter: return "#c8312b";
    }
    return "#000";
}
const char* const kSumColour = "#111111";
const char* const kLoadColour = "#7b3294";
// A white outline under a label keeps it readable where it crosses a curve or a grid line.
const char* const kHalo = "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"";
// A driver's own impedance dotted, with its networks across it solid.
const char* const kOwnDash = " stroke-dasharray=\"1.5 2.5\"";

double LevelY(const Box& box, long double db)
{
    if (!(db == db))
        db = kLevelBottom - 20;  // a NaN draws off the plot
    const double clamped = std::clamp(static_cast<double>(db), kLevelBottom - 20, kLevelTop + 20);
    return box.top + (kLevelTop - clamped) / (kLevelTop - kLevelBottom) * (box.bottom - box.top);
}

double OhmY(const Box& box, long double ohms, double top)
{
    if (!(ohms == ohms))
        ohms = 2 * top;
    const double clamped = std::clamp(static_cast<double>(ohms), -0.2 * top, 1.2 * top);
    return box.bottom - clamped / top * (box.bottom - box.top);
}

// A round top for the load axis: 1, 2 or 5 times a power of ten per grid step, four to eight steps.
double NiceStep(double largest)
{
    const double raw = largest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

std::string PolarityNote(const PageResponse& page)
{
    std::string inverted;
    for (const SectionResponse& section : page.sections)
        if (section.inverted) {
            std::string name(DriverCaption(section.driver));
            name[0] = static_cast<char>(name[0] - 'A' + 'a');  // the captions start with an ASCII capital
            inverted += (inverted.empty() ? "" : ", ") + name;
        }
    return inverted.empty() ? "všetky reproduktory vo fáze" : "obrátená polarita: " + inverted;
}

std::string DrawRow(const ResponseReport& report, std::size_t index, double top, double loadTop, double loadStep)
{
    const PageResponse& page = report.exact.pages[index];
    const PageResponse* built = report.asBuilt ? &report.asBuilt->pages[index] : nullptr;
    const std::vector<long double>& f = report.exact.frequencies;
    const FrequencyAxis axis(f.front(), f.back());
    const Box level{72, top + 30, 650, top + 214};
    const Box load{730, top + 30, 950, top + 214};
    const std::string id = "p" + std::to_string(index);
    std::string out;

    out += Text(level.left, top + 14, crossover::PageCaption(page.page), "font-size=\"14\" font-weight=\"bold\"");
    out += Text(level.left + 92, top + 14, PolarityNote(page), "font-size=\"11\" fill=\"#555\"");
    out += Text(load.left, top + 14, "Záťaž zosilňovača", "font-size=\"12\" font-weight=\"bold\"");

    for (const Box& box : {level, load}) {
        out += "<clipPath id=\"" + id + (box.left == level.left ? "l" : "z") + "\"><rect x=\"" + Fixed(box.left)
               + "\" y=\"" + Fixed(box.top) + "\" width=\"" + Fixed(box.right - box.left) + "\" height=\""
               + Fixed(box.bottom - box.top) + "\"/></clipPath>\n";
        out += axis.Draw(box);
    }

    // Level grid every 10 dB from the top's +6 down to -40.
    for (double db = 0; db >= kLevelBottom; db -= 10) {
        const double y = LevelY(level, db);
        out += Line(level.left, y, level.right, y,
                    db == 0 ? "stroke=\"#999\" stroke-width=\"1\"" : "stroke=\"#d6d6d6\" stroke-width=\"0.8\"");
        // A typographic minus: a hyphen is too short to read as a sign in print.
        const std::string label = db == 0 ? "0" : "\u2212" + Short(-db);
        out += Text(level.left - 6, y + 3.5, label, "text-anchor=\"end\" font-size=\"10\" fill=\"#333\"");
    }
    out += Text(level.left - 6, level.top + 3.5, "+6", "text-anchor=\"end\" font-size=\"10\" fill=\"#333\"");
    const double levelMiddle = (level.top + level.bottom) / 2;
    out += Text(level.left - 40, levelMiddle, "Úroveň [dB]",
                "text-anchor=\"middle\" font-size=\"11\" fill=\"#333\" transform=\"rotate(-90 " + Fixed(level.left - 40)
                    + " " + Fixed(levelMiddle) + ")\"");

    for (double ohms = 0; ohms <= loadTop + 1e-9; ohms += loadStep) {
        const double y = OhmY(load, ohms, loadTop);
        out += Line(load.left, y, load.right, y, "stroke=\"#d6d6d6\" stroke-width=\"0.8\"");
        out += Text(load.left - 6, y + 3.5, Short(ohms), "text-anchor=\"end\" font-size=\"10\" fill=\"#333\"");
    }
    const double loadMiddle = (load.top + load.bottom) / 2;
    out += Text(load.left - 34, loadMiddle, "Impedancia [Ω]",
                "text-anchor=\"middle\" font-size=\"11\" fill=\"#333\" transform=\"rotate(-90 " + Fixed(load.left - 34)
                    + " " + Fixed(loadMiddle) + ")\"");

    // The crossover frequencies, across both plots.
    const char* const names2[] = {"f"};
    const char* const names3[] = {"fL", "fH"};
    for (std::size_t i = 0; i < report.crossovers.size(); ++i) {
        const long double fc = report.crossovers[i];
        if (fc < axis.From() || fc > axis.To())
            continue;
        const std::string name = report.crossovers.size() == 1 ? names2[0] : names3[std::min<std::size_t>(i, 1)];
        for (const Box& box : {level, load}) {
            const double x = axis.X(box, fc);
            out += Line(x, box.top, x, box.bottom, "stroke=\"#666\" stroke-width=\"1\" stroke-dasharray=\"4 3\"");
        }
        const double x = axis.X(level, fc);
        out += Text(x + 4, level.top + 12, name + " = " + HertzText(fc), std::string("font-size=\"10\" fill=\"#444\" ") + kHalo);
    }

    const auto levelY = [&](long double db) { return LevelY(level, db); };
    const auto ohmY = [&](long double ohms) { return OhmY(load, ohms, loadTop); };
    const auto drawPage = [&](const PageResponse& p, const std::string& dash) {
        std::string curves = "<g clip-path=\"url(#" + id + "l)\">\n";
        for (const SectionResponse& section : p.sections)
            curves += Curve(axis, level, f, section.gain.LevelsDb(), levelY,
                            std::string("stroke=\"") + Colour(section.driver) + "\" stroke-width=\"1.7\"" + dash);
        curves += Curve(axis, level, f, p.sum.LevelsDb(), levelY,
                        std::string("stroke=\"") + kSumColour + "\" stroke-width=\"2.2\"" + dash);
        curves += "</g>\n<g clip-path=\"url(#" + id + "z)\">\n";
        curves += Curve(axis, load, f, p.load.Magnitudes(), ohmY,
                        std::string("stroke=\"") + kLoadColour + "\" stroke-width=\"1.9\"" + dash);
        return curves + "</g>\n";
    };
    const auto drawDrivers = [&](const Response& response, bool own, const std::string& dash) {
        std::string curves = "<g clip-path=\"url(#" + id + "z)\">\n";
        for (const DriverImpedanceResponse& driver : response.drivers)
            curves += Curve(axis, load, f, (own ? driver.own : driver.compensated).Magnitudes(), ohmY,
                            std::string("stroke=\"") + Colour(driver.driver) + "\" stroke-width=\"1.4\"" + dash);
        return curves + "</g>\n";
    };
    // Under the load, which matters more to the amplifier.
    out += drawDrivers(report.exact, true, kOwnDash);
    out += drawDrivers(report.exact, false, "");
    if (built)
        out += drawDrivers(*report.asBuilt, false, " stroke-dasharray=\"7 4\" opacity=\"0.9\"");
    out += drawPage(page, "");
    if (built)
        out += drawPage(*built, " stroke-dasharray=\"7 4\" opacity=\"0.9\"");

    // The lowest load, which decides what the amplifier must drive.
    const double mx = axis.X(load, page.minimumLoadHz), my = OhmY(load, page.minimumLoadOhms, loadTop);
    out += "<circle cx=\"" + Fixed(mx) + "\" cy=\"" + Fixed(my) + "\" r=\"3.2\" fill=\"" + kLoadColour + "\"/>\n";
    out += Text(load.right - 4, load.bottom - 6,
                "min. " + Short(page.minimumLoadOhms) + " Ω pri " + HertzText(page.minimumLoadHz),
                std::string("text-anchor=\"end\" font-size=\"10\" fill=\"#333\" ") + kHalo);

    for (const Box& box : {level, load})
        out += "<rect x=\"" + Fixed(box.left) + "\" y=\"" + Fixed(box.top) + "\" width=\"" + Fixed(box.right - box.left)
               + "\" height=\"" + Fixed(box.bottom - box.top) + "\" fill=\"none\" stroke=\"#555\" stroke-width=\"1\"/>\n";
    return out;
}

std::string LegendItem(double& x, double y, const std::string& colour, double width, const std::string& dash,
                       std::string_view label)
{
    std::string out = Line(x, y - 4, x + 26, y - 4,
                           "stroke=\"" + colour + "\" stroke-width=\"" + Fixed(width) + "\"" + dash);
    out += Text(x + 32, y, label, "font-size=\"12\"");
    x += 44 + 7.0 * static_cast<double>(label.size());
    return out;
}

// Which drivers are models and which networks are across them, one line each.
std::vector<std::string> ModelNotes(const ResponseReport& report)
{
    std::vector<std::string> notes;
    for (const DriverParts& driver : report.drivers) {
        const DriverModel& model = driver.model;
        std::string note = std::string(DriverCaption(driver.driver)) + ": model Re = " + Short(model.re, 4)
                           + " Ω, Le = " + Short(model.le, 4) + " mH";
        if (model.resonance)
            note += ", fs = " + HertzText(model.resonance->hertz) + ", Qms = " + Short(model.resonance->qms, 4)
                    + ", Qes = " + Short(model.resonance->qes, 4);
        note += "; ";
        if (driver.networks.empty())
            note += "bez kompenzácie";
        for (std::size_t n = 0; n < driver.networks.size(); ++n) {
            std::string caption(NetworkCaption(driver.networks[n].network));
            // Mid-sentence; "Zobelov" is a name and keeps its capital.
            if (driver.networks[n].network == crossover::analysis::Network::Notch)
                caption[0] = static_cast<char>(caption[0] - 'A' + 'a');
            note += std::string(n == 0 ? "" : ", ") + caption + " (";
            for (std::size_t p = 0; p < driver.networks[n].parts.size(); ++p) {
                const auto& part = driver.networks[n].parts[p];
                const std::string unit(crossover::analysis::UnitSymbol(part.unit));
                note += std::string(p == 0 ? "" : ", ") + std::string(part.label) + " = " + Short(part.value, 4) + " "
                        + unit;
            }
            note += ")";
        }
        notes.push_back(note + ".");
    }
    return notes;
}

std::string Subtitle(const ResponseReport& report)
{
    const bool threeWay = report.crossovers.size() == 2;
    std::string out = threeWay ? "Trojpásmová" : "Dvojpásmová";
    const char* const symbols[] = {"Zw", "Zm", "Zt"};
    for (std::size_t d = 0; d < 3; ++d)
        if (report.impedance.values[d] != 0)
            out += " · " + std::string(symbols[d]) + " = " + Short(report.impedance.values[d], 6) + " Ω";
    const char* const names[] = {"fL", "fH"};
    for (std::size_t i = 0; i < report.crossovers.size(); ++i)
        out += " · " + std::string(threeWay ? names[i] : "f") + " = " + HertzText(report.crossovers[i]);
    bool padded = false;
    for (const SectionResponse& section : report.exact.pages.front().sections)
        padded = padded || section.padded;
    if (padded)
        out += " · s útlmovým článkom";
    return out;
}

}  // namespace

std::string ResponseSvg(const ResponseReport& report)
{
    const std::size_t rows = report.exact.pages.size();
    const std::vector<std::string> notes = ModelNotes(report);
    const double rowTop = kRowTop + (notes.empty() ? 0 : kLegendLine);
    const double height =
        rowTop + kRowHeight * static_cast<double>(rows) + 14 + kNoteLine * static_cast<double>(notes.size());

    // One load scale for every row, so the pages compare at a glance; an open
    // circuit far from the band must not flatten the rest.
    long double nominal = 0, largest = 0;
    for (const long double z : report.impedance.values)
        nominal = std::max(nominal, z);
    for (const Response* response : {&report.exact, report.asBuilt ? &*report.asBuilt : nullptr})
        if (response)
            for (const PageResponse& page : response->pages)
                for (const long double z : page.load.Magnitudes())
                    if (z == z)
                        largest = std::max(largest, z);
    const double shown = static_cast<double>(std::min(largest, 3 * nominal));
    const double step = NiceStep(std::max(shown, 1e-300));
    const double loadTop = step * std::ceil(shown / step * 1.0001);

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(kWidth) + "\" height=\"" + Fixed(height)
           + "\" viewBox=\"0 0 " + Fixed(kWidth) + " " + Fixed(height) + "\" font-family=\"" + kFont + "\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out += Text(kWidth / 2, 30, "Frekvenčná charakteristika výhybky",
                "text-anchor=\"middle\" font-size=\"19\" font-weight=\"bold\"");
    out += Text(kWidth / 2, 52, Subtitle(report), "text-anchor=\"middle\" font-size=\"12\" fill=\"#333\"");

    double x = 72;
    const double y = 80;
    bool present[3] = {};
    for (const PageResponse& page : report.exact.pages)
        for (const SectionResponse& section : page.sections)
            present[static_cast<std::size_t>(section.driver)] = true;
    for (const Driver driver : crossover::analysis::kDrivers)
        if (present[static_cast<std::size_t>(driver)])
            out += LegendItem(x, y, Colour(driver), 1.7, "", DriverCaption(driver));
    out += LegendItem(x, y, kSumColour, 2.2, "", "Súčet");
    out += LegendItem(x, y, kLoadColour, 1.9, "", "Záťaž");
    if (report.asBuilt) {
        x += 16;
        out += LegendItem(x, y, "#555", 1.7, "", "presné hodnoty");
        out += LegendItem(x, y, "#555", 1.7, " stroke-dasharray=\"7 4\"", "súčiastky " + report.seriesName);
    }
    if (!notes.empty()) {
        x = 72;
        out += Text(x, y + kLegendLine, "Impedancia reproduktora:", "font-size=\"12\"");
        x += 160;
        out += LegendItem(x, y + kLegendLine, "#555", 1.4, kOwnDash, "bez kompenzácie");
        bool compensated = false;
        for (const DriverParts& driver : report.drivers)
            compensated = compensated || !driver.networks.empty();
        if (compensated)
            out += LegendItem(x, y + kLegendLine, "#555", 1.4, "", "s kompenzáciou");
    }

    for (std::size_t row = 0; row < rows; ++row)
        out += DrawRow(report, row, rowTop + kRowHeight * static_cast<double>(row), loadTop, step);

    double noteY = height - 6 - kNoteLine * static_cast<double>(notes.size());
    for (const std::string& note : notes) {
        out += Text(kWidth - 12, noteY, note, "text-anchor=\"end\" font-size=\"9\" fill=\"#777\"");
        noteY += kNoteLine;
    }
    out += Text(kWidth - 12, height - 6,
                notes.empty() ? "Reproduktory ako odpory s menovitou impedanciou, zosilňovač ako ideálny zdroj napätia."
                              : "Reproduktory bez modelu ako odpory s menovitou impedanciou; modely pre malý signál s jednou "
                                "rezonanciou, bez skrine a ozvučnej dosky; zosilňovač ako ideálny zdroj napätia.",
                "text-anchor=\"end\" font-size=\"9\" fill=\"#777\"");
    return out + "</svg>\n";
}
