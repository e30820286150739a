/*
 * Builds the listing and the JSON of one calculation from its log of writes, adding standard
 * values, drivers, alignment, parts and measurements where they are given. Listing walks the cell
 * table and shows only the last text written to a cell, while Json keeps every write in the order
 * of the log. Json puts the log's texts through Quoted, but joins the fragments from other
 * builders and the caller's more as they are, so those must already be well-formed members or
 * values.
 */
#include "report.h"

#include <nlohmann/json.hpp>

#include "alignment_listing.h"
#include "driver_listing.h"
#include "measured_drivers.h"
#include "measured_listing.h"
#include "number_text.h"
#include "parts_listing.h"
#include "separator.h"

namespace crossover::report {

namespace {

using crossover::CellInfo;
using crossover::CellTable;

std::string QuotedOrNull(const std::optional<std::string>& text) { return text ? Quoted(*text) : "null"; }

}  // namespace

// The result includes the surrounding quotes, with quotes, backslashes and control characters
// inside escaped. Letters such as á stay as UTF-8, because the third argument of dump turns ASCII
// escaping off.
std::string Quoted(const std::string& text)
{
    // Bytes that are not UTF-8 become U+FFFD rather than an invalid file.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ChosenMark(const std::string& computedText, std::string_view unit)
{
    return "   zadané, vypočítané " + computedText + " " + std::string(unit);
}

std::string OverridesJson(const std::map<std::string, long double>& overrides,
                          const std::map<std::string, long double>& computed)
{
    if (overrides.empty())
        return "";
    std::string out = "\"overrides\": {";
    for (const auto& [id, value] : overrides) {
        // Each finished entry ends in a closing brace, so the text ends with an opening one only
        // before the first entry, and that decides the comma. An id that has no computed value
        // gets "value" alone.
        out += (out.ends_with("{") ? "" : ", ") + Quoted(id) + ": {\"value\": " + JsonNumber(value);
        if (const auto part = computed.find(id); part != computed.end())
            out += ", \"computed\": " + JsonNumber(part->second);
        out += "}";
    }
    return out + "}";
}

std::string Listing(const crossover::analysis::CalculationRecord& log, const std::optional<StandardParts>& standard,
                    const std::map<std::string, long double>& overrides)
{
    std::string out;
    // The last cell shown, not the last one in the table: cells without a write are skipped before
    // it is set, so a page or section with nothing to show gets no heading.
    const CellInfo* previous = nullptr;
    for (const CellInfo& info : CellTable()) {
        const std::string* text = log.LastWrite(info.cell);
        if (text == nullptr)
            continue;
        if (previous == nullptr || previous->page != info.page)
            out += (out.empty() ? "" : "\n") + std::string(crossover::PageCaption(info.page)) + "\n";
        // A new page repeats the section heading even if the section is the same as before, since
        // the page heading has come between them.
        if ((previous == nullptr || previous->page != info.page || previous->section != info.section)
            && !crossover::SectionCaption(info.section).empty())
            out += "  " + std::string(crossover::SectionCaption(info.section)) + "\n";
        // A placeholder is no quantity, so it gets no unit, and no part can stand in its place.
        const bool placeholder = *text == crossover::kTwoWayPlaceholder;
        if (const auto chosen = overrides.find(std::string(info.id)); chosen != overrides.end() && !placeholder) {
            // The builder has this part: no standard value stands in its place either.
            out += "    " + std::string(info.label) + " " + crossover::NumberToText(chosen->second) + " "
                   + std::string(info.unit) + ChosenMark(*text, info.unit) + "\n";
            // The continue skips the assignment at the end of the loop; without this one the next
            // cell could repeat a heading already written.
            previous = &info;
            continue;
        }
        out += "    " + std::string(info.label) + " " + *text;
        if (!placeholder)
            out += " " + std::string(info.unit);
        if (standard) {
            // The values are indexed by the cell's number, and a cell with no standard value has
            // an empty entry there.
            if (const auto& part = standard->values[static_cast<std::size_t>(info.cell)])
                out += "   " + std::string(crossover::analysis::SeriesName(standard->series)) + ": " + part->text + " "
                       + std::string(info.unit) + " ("
                       + PercentText(part->deviationPercent, crossover::DecimalSeparator()) + " %)";
        }
        out += "\n";
        previous = &info;
    }
    return out;
}

std::string Json(const crossover::analysis::CalculationRecord& log, const std::optional<StandardParts>& standard,
                 std::span<const DriverParts> drivers, const AlignmentReport* alignment, const PartsReport* parts,
                 const MeasuredFilesByDriver& measured, const std::string& more)
{
    // "writes" is present even for an empty log, so each later block can begin with a comma
    // without checking what came before.
    std::string out = "{\"writes\": [";
    for (std::size_t i = 0; i < log.writes.size(); ++i) {
        out += i == 0 ? "" : ", ";
        out += "[" + Quoted(std::string(crossover::CellId(log.writes[i].first))) + ", " + Quoted(log.writes[i].second)
               + "]";
    }
    out += "], \"notice\": " + QuotedOrNull(log.notice) + ", \"error\": " + QuotedOrNull(log.error)
           + ", \"shown\": " + (log.shown ? "true" : "false");
    if (standard) {
        out += ", \"standard\": {\"series\": " + Quoted(std::string(crossover::analysis::SeriesName(standard->series)))
               + ", \"cells\": [";
        // Cells without a standard value are skipped, so the position in the table cannot tell
        // which entry is written first; this flag does.
        bool first = true;
        for (const CellInfo& info : CellTable()) {
            const auto& part = standard->values[static_cast<std::size_t>(info.cell)];
            if (!part)
                continue;
            out += first ? "" : ", ";
            first = false;
            out += "{\"id\": " + Quoted(std::string(info.id)) + ", \"text\": " + Quoted(part->text)
                   + ", \"deviation\": " + JsonNumber(part->deviationPercent) + "}";
        }
        out += "]}";
    }
    if (!drivers.empty())
        out += ", \"drivers\": " + DriverPartsJson(drivers);
    if (alignment)
        out += ", \"alignment\": " + AlignmentJson(*alignment);
    // No comma is added here because PartsJsonMembers puts one before each of its members and may
    // return nothing.
    if (parts)
        out += PartsJsonMembers(*parts);
    if (engine::AnyMeasured(measured))
        out += ", \"measured\": " + MeasuredJson(measured);
    if (!more.empty())
        out += ", " + more;
    return out + "}\n";
}

}  // namespace crossover::report
