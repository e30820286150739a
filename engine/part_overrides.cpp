/*
 * Takes the part values a user typed and puts them where the computed ones stood.
 * ReadPartOverrides turns the texts into numbers and notes a fault for an entry it refuses; the
 * two ApplyOverrides then write the accepted values into a design or into the listed driver parts
 * and hand back what they displaced. The two steps meet only on the id string. An id must
 * therefore be spelled alike when it is checked and when it is applied, or the override would pass
 * the check and then change nothing.
 */
#include "part_overrides.h"

#include <algorithm>
#include <array>

#include "errors.h"
#include "floating_point_scope.h"
#include "number_text.h"
#include "sheet.h"
#include "standard_values.h"

namespace crossover::engine {

namespace {

using analysis::Driver;

// Serves both directions: DriverIdOf builds ids from it and CompensationPart recognises them by
// it.
constexpr std::array<std::pair<Driver, std::string_view>, 3> kDriverIds{
    {{Driver::Woofer, "woofer"}, {Driver::Midrange, "midrange"}, {Driver::Tweeter, "tweeter"}}};

// Every label a compensation network can have, whichever networks a driver gets.
constexpr std::array<std::string_view, 5> kCompensationLabels{"Rz", "Cz", "Rc", "Lc", "Cc"};

// Empty for a driver outside the table, whose part ids would then begin with the dash.
std::string_view DriverIdOf(Driver driver)
{
    for (const auto& [d, id] : kDriverIds)
        if (d == driver)
            return id;
    return {};
}

// The driver and label of a compensation part's id, or none.
std::optional<std::pair<Driver, std::string_view>> CompensationPart(std::string_view id)
{
    // Compares with ids built by CompensationPartId instead of splitting the text, so the two
    // spellings cannot drift apart: "woofer-Rz" gives Woofer and "Rz", "woofer-rz" gives none. The
    // returned label views the constant table, so it outlives the id passed in.
    for (const auto& [driver, name] : kDriverIds)
        for (const std::string_view label : kCompensationLabels)
            if (id == CompensationPartId(driver, label))
                return std::pair{driver, label};
    return std::nullopt;
}

const CellInfo* Cell(std::string_view id)
{
    for (const CellInfo& info : CellTable())
        if (info.id == id)
            return &info;
    return nullptr;
}

// The setting that would have to change for the design to have the part, or none when it has it.
// Precondition: the id has the form of a part's.
std::optional<Setting> Missing(std::string_view id, const Inputs& in)
{
    // The three forms of id are tried in turn: a cell, a compensation part, then the alignment
    // page, which is taken for granted once the first two fail. That is why the form must be
    // checked before the call.
    const BandChoice band = in.request.Band;
    if (const CellInfo* info = Cell(id)) {
        // Without a band choice the calculation asks for one: it, not a part, is then at fault.
        if (info->section == FilterSection::BandPass && band == BandChoice::TwoWay)
            return Setting{Entry::Bands};
        if (info->page == SlopePage::Attenuation && !in.request.AttenuationWanted)
            return Setting{Entry::Attenuation};
        return std::nullopt;
    }
    if (const auto part = CompensationPart(id)) {
        const auto& [driver, label] = *part;
        if (driver == Driver::Midrange && band == BandChoice::TwoWay)
            return Setting{Entry::Bands};
        const Setting model{DriverSetting{driver, Parameter::Model}};
        const auto& given = in.drivers.models[driver];
        if (!given)
            return model;
        // Works the networks out from the driver's model and the chosen networks; a label that
        // none of them carries is put down to the model.
        for (const analysis::CompensationNetwork& network : analysis::CompensationFor(*given, in.drivers.networks))
            for (const analysis::CompensationPart& p : network.parts)
                if (p.label == label)
                    return std::nullopt;
        return model;
    }
    if (!in.alignment)
        return Setting{Entry::LowPass};
    // The list depends on the band as well as the alignment, so the whole id is looked up, not
    // just its page.
    const std::vector<std::string> parts = AlignmentParts(*in.alignment, band);
    if (std::find(parts.begin(), parts.end(), id) == parts.end())
        return Setting{Entry::LowPass};
    return std::nullopt;
}

}  // namespace

std::string CompensationPartId(Driver driver, std::string_view label)
{
    return std::string(DriverIdOf(driver)) + "-" + std::string(label);
}

PartOverrides ReadPartOverrides(const design::DesignSettings& settings, const Inputs& in, std::vector<Fault>& faults)
{
    const FloatingPointScope scope;
    PartOverrides out;
    for (const auto& [id, text] : settings.parts) {
        const PartSetting where{id, PartQuantity::Value};
        // Settles that the id has one of the three forms, which Missing relies on.
        if (!Cell(id) && !CompensationPart(id) && !NamesAlignmentPage(id)) {
            faults.push_back({where, FaultKind::Unknown, text});
            continue;
        }
        // A driver whose own settings are at fault has no model, and says so itself.
        const auto compensation = CompensationPart(id);
        if (compensation && !in.drivers.models[compensation->first]) {
            // Re typed but no model means that reading the driver has already noted a fault, and a
            // second one here would only repeat it. Without Re, as for a driver known by its .zma
            // file alone, nothing has failed, so the entry goes on to Missing, which names the
            // model, or the band choice for a two-way midrange.
            const auto& given = settings.drivers[static_cast<std::size_t>(compensation->first)];
            if (given && given->re)
                continue;
        }
        // Comes before the number is read: a part the design lacks gets one fault, even when its
        // text is no number either.
        if (const auto other = Missing(id, in)) {
            faults.push_back({where, FaultKind::Conflict, text, *other});
            continue;
        }
        long double value;
        try {
            value = TextToNumber(text);
        } catch (const EConvertError&) {
            faults.push_back({where, FaultKind::NotANumber, text});
            continue;
        }
        // Negated so that a NaN, which compares false with everything, is refused along with zero
        // and negative values.
        if (!(value > 0)) {
            faults.push_back({where, FaultKind::OutOfRange, text, std::nullopt, ranges::kPositive});
            continue;
        }
        out[id] = value;
    }
    return out;
}

PartOverrides ApplyOverrides(const PartOverrides& overrides, analysis::Design& design)
{
    const FloatingPointScope scope;
    PartOverrides computed;
    if (overrides.empty())
        return computed;
    const auto replace = [&](const std::string& id, long double& value) {
        if (const auto chosen = overrides.find(id); chosen != overrides.end()) {
            // The old value must be recorded before it is overwritten. An id can turn up twice, in
            // a driver's modelled and its measured networks; emplace then keeps the first value,
            // the modelled one, while the chosen value is written in both places.
            computed.emplace(id, value);
            value = chosen->second;
            return true;
        }
        return false;
    };
    for (const CellInfo& info : CellTable())
        if (auto& cell = design.cells[static_cast<std::size_t>(info.cell)])
            replace(std::string(info.id), *cell);
    // An alignment element holds its number twice, as value and as text. Both must change
    // together; elements not replaced keep the text they had.
    if (design.alignment)
        for (analysis::AlignmentSection& section : design.alignment->sections)
            for (analysis::AlignmentElement& element : section.elements)
                if (replace(analysis::AlignmentPartId(design.alignment->choice, section.section, element.label),
                            element.value))
                    element.text = NumberToText(element.value);
    const auto networks = [&](Driver driver, std::vector<analysis::CompensationNetwork>& compensation) {
        for (analysis::CompensationNetwork& network : compensation)
            for (analysis::CompensationPart& part : network.parts)
                replace(CompensationPartId(driver, part.label), part.value);
    };
    for (const Driver driver : analysis::kDrivers) {
        if (auto& modelled = design.models[driver])
            networks(driver, modelled->compensation);
        if (auto& measured = design.measured[driver])
            networks(driver, measured->compensation);
    }
    return computed;
}

PartOverrides ApplyOverrides(const PartOverrides& overrides, std::vector<DriverParts>& drivers)
{
    const FloatingPointScope scope;
    PartOverrides computed;
    // Goes by index because driver.standard is laid out like the networks: standard[n][p] belongs
    // to networks[n].parts[p].
    for (DriverParts& driver : drivers)
        for (std::size_t n = 0; n < driver.networks.size(); ++n)
            for (std::size_t p = 0; p < driver.networks[n].parts.size(); ++p) {
                analysis::CompensationPart& part = driver.networks[n].parts[p];
                const std::string id = CompensationPartId(driver.driver, part.label);
                const auto chosen = overrides.find(id);
                if (chosen == overrides.end())
                    continue;
                // Recorded twice before the overwrite: by full id for the caller and by bare label
                // in the driver itself. With 3.3 computed and 3.9 chosen, both records hold 3.3
                // and the part 3.9.
                computed.emplace(id, part.value);
                driver.computed.emplace(part.label, part.value);
                part.value = chosen->second;
                // The builder has this part: its standard value is itself.
                if (!driver.standard.empty())
                    driver.standard[n][p] = {part.value, NumberToText(part.value), 0};
            }
    return computed;
}

}  // namespace crossover::engine
