/*
 * Turns a fault of the engine into a Slovak message and, where there is one, the entry to show it
 * beside. ProblemOf first parts the calculation's own faults, whose text is kept, from faults of
 * the settings, which are worded here by what they concern: a plain entry, a driver's parameter or
 * a part. Parts have no entry in the window, so their messages go without a field and name the
 * part by its label in the parts list.
 */
#include "fault_texts.h"

#include <string>
#include <variant>

#include "file_texts.h"
#include "parts_list.h"
#include "sheet.h"

namespace crossover::designer {

namespace {

using engine::Entry;
using engine::Fault;
using engine::FaultKind;
using engine::Parameter;

// Maps an entry of the engine to the window's field. No value means that the message has no entry
// to stand beside, and ProblemOf then leaves the place empty.
std::optional<Field> FieldOf(Entry entry)
{
    switch (entry) {
    case Entry::Woofer: return Field::Woofer;
    case Entry::Midrange: return Field::Midrange;
    case Entry::Tweeter: return Field::Tweeter;
    case Entry::Base: return Field::Base;
    case Entry::Lower: return Field::Lower;
    case Entry::Upper: return Field::Upper;
    case Entry::Attenuation: return Field::Attenuation;
    case Entry::From: return Field::From;
    case Entry::To: return Field::To;
    // Too many points overall is shown beside the points per decade: Grid has no field of its own.
    case Entry::PointsPerDecade:
    case Entry::Grid: return Field::PointsPerDecade;
    case Entry::Wire: return Field::Wire;
    case Entry::Power: return Field::Power;
    case Entry::Voltage: return Field::Voltage;
    case Entry::ToleranceL: return Field::ToleranceL;
    case Entry::ToleranceC: return Field::ToleranceC;
    case Entry::ToleranceR: return Field::ToleranceR;
    case Entry::Samples: return Field::Samples;
    case Entry::Seed: return Field::Seed;
    case Entry::Inversion:
    case Entry::LowPass:
    case Entry::HighPass:
    case Entry::Bands: break;
    }
    return std::nullopt;
}

// Most entries have one sentence that states the whole permitted range, whatever the kind of
// fault. The kind matters for the range's frequencies and for the voltage: Voltage with Conflict
// says that power and voltage exclude each other, with another kind that the voltage must be
// positive. An entry without a case here keeps the engine's text.
std::string EntryText(Entry entry, const Fault& fault)
{
    switch (entry) {
    case Entry::From:
    case Entry::To:
        if (fault.kind == FaultKind::Conflict)
            return "Horná frekvencia rozsahu musí byť väčšia ako dolná!";
        return fault.kind == FaultKind::NotANumber ? "Do políčka pre frekvenciu rozsahu musíte zadať číslo!"
                                                   : "Frekvencia rozsahu musí byť kladné reálne číslo!";
    case Entry::PointsPerDecade: return "Počet bodov na dekádu je celé číslo od 1 do 10000!";
    case Entry::Grid: return "Rozsah by mal viac ako 1000000 bodov!";
    case Entry::Wire: return "Priemer drôtu musí byť kladné reálne číslo!";
    case Entry::ToleranceL: return "Tolerancia cievok je číslo od 0 do menej ako 100 %!";
    case Entry::ToleranceC: return "Tolerancia kondenzátorov je číslo od 0 do menej ako 100 %!";
    case Entry::ToleranceR: return "Tolerancia odporov je číslo od 0 do menej ako 100 %!";
    case Entry::Power: return "Výkon musí byť kladné reálne číslo!";
    case Entry::Voltage:
        return fault.kind == FaultKind::Conflict ? "Zadajte výkon alebo napätie, nie oboje!"
                                                 : "Napätie musí byť kladné reálne číslo!";
    case Entry::Samples: return "Počet vzoriek je celé číslo od 1 do 100000!";
    case Entry::Seed: return "Semienko je celé číslo od 0 do 18446744073709551615!";
    case Entry::LowPass: return "Dolný priepust: neznáma charakteristika „" + fault.text + "“!";
    case Entry::HighPass: return "Horný priepust: neznáma charakteristika „" + fault.text + "“!";
    case Entry::Inversion: return "Stredotónový reproduktor nemá dvojpásmová sústava!";
    default: break;
    }
    return fault.text;
}

// Falls back to Re for a parameter without a field of its own. A fault of the model as a whole is
// therefore shown at the first entry of the driver's row.
Field FieldOf(Parameter parameter)
{
    switch (parameter) {
    case Parameter::Le: return Field::Le;
    case Parameter::Fs: return Field::Fs;
    case Parameter::Qms: return Field::Qms;
    case Parameter::Qes: return Field::Qes;
    case Parameter::Zma: return Field::Zma;
    case Parameter::Frd: return Field::Frd;
    case Parameter::Offset: return Field::Offset;
    default: break;
    }
    return Field::Re;
}

// Indexes the table by the enumerator's value, so Parameter must number these five from 0 in this
// order. Others would read past the end: DriverProblem returns for them before it calls this.
std::string ParameterName(Parameter parameter)
{
    constexpr const char* kNames[] = {"Re", "Le", "fs", "Qms", "Qes"};
    return kNames[static_cast<std::size_t>(parameter)];
}

// Goes from the special cases to the common one: files, offset, whole model and whole driver
// return from the first switch, and what is left is one of the five numbers with a name. A missing
// Qes of a driver thus ends as the driver's name, a colon and "zadajte Qes!".
Problem DriverProblem(const engine::DriverSetting& setting, const Fault& fault)
{
    const FieldRef where{FieldOf(setting.parameter), setting.driver};
    const std::string driver = DriverName(setting.driver) + ": ";
    switch (setting.parameter) {
    case Parameter::Zma:
    case Parameter::Frd:
        if (fault.kind == FaultKind::Missing)
            return {where, driver + "zadajte súbor!"};
        // The file's text begins with its path, which takes the place of the driver's name.
        return {where, MeasuredFileText(fault)};
    case Parameter::Offset:
        if (fault.kind == FaultKind::Conflict)
            return {where, driver + "posun platí pre meranie tlaku (.frd)!"};
        return {where, driver + "posun musí byť číslo v milimetroch!"};
    case Parameter::Model: return {where, driver + "parametre dávajú súčiastky mimo rozsahu!"};
    // The driver itself does not belong to a two-way system, so no entry of it is marked.
    case Parameter::Whole: return {std::nullopt, driver + "dvojpásmová sústava ho nemá!"};
    default: break;
    }
    const std::string name = ParameterName(setting.parameter);
    switch (fault.kind) {
    case FaultKind::Missing: return {where, driver + "zadajte " + name + "!"};
    case FaultKind::NotANumber: return {where, driver + name + " musí byť číslo!"};
    default: break;
    }
    // Le alone may be zero; the other four must be positive.
    return {where, driver + name
                       + (setting.parameter == Parameter::Le ? " musí byť nula alebo kladné číslo!"
                                                             : " musí byť kladné reálne číslo!")};
}

// A part's own value is typed into the parts list: the status line names the part as the list does.
Problem PartValueProblem(const engine::PartSetting& part, const Fault& fault)
{
    // These kinds concern a part the crossover lacks, so the bare id is given and the table is not
    // searched.
    if (fault.kind == FaultKind::Unknown || fault.kind == FaultKind::Conflict)
        return {std::nullopt, "Návrh udáva hodnotu súčiastky " + part.id + ", ktorú výhybka nemá!"};
    for (const CellInfo& info : CellTable())
        if (info.id == part.id)
            return {std::nullopt, "Hodnota súčiastky " + CellLabel(info) + " (" + CellGroup(info)
                                      + ") musí byť kladné reálne číslo!"};
    // Reached when the table has no such id: the message still names the part, by the id from the
    // design.
    return {std::nullopt, "Hodnota súčiastky " + part.id + " musí byť kladné reálne číslo!"};
}

// A coil's resistance is typed into the parts list: the status line names the coil as the list does.
Problem PartProblem(const engine::PartSetting& part, const Fault& fault)
{
    // Both quantities of a part arrive here; a value branches off, and the rest words the
    // resistance of a coil.
    if (part.quantity == engine::PartQuantity::Value)
        return PartValueProblem(part, fault);
    if (fault.kind != FaultKind::Unknown)
        for (const CellInfo& info : CellTable())
            if (info.id == part.id)
                return {std::nullopt, "Odpor cievky " + CellLabel(info) + " (" + CellGroup(info)
                                          + ") musí byť kladné reálne číslo!"};
    if (fault.kind != FaultKind::Unknown && fault.kind != FaultKind::Conflict)
        return {std::nullopt, "Odpor cievky " + part.id + " musí byť kladné reálne číslo!"};
    return {std::nullopt, "Návrh udáva odpor cievky " + part.id + ", ktorú výhybka nemá!"};
}

}  // namespace

Problem ProblemOf(const Fault& fault)
{
    // The calculation's own words, beside the entries it stopped at.
    if (!engine::OfSettings(fault)) {
        if (const auto* entry = std::get_if<Entry>(&fault.where))
            if (const auto field = FieldOf(*entry))
                return {FieldRef{*field}, fault.text};
        return {std::nullopt, fault.text};
    }
    // A field found here keeps FieldRef's default driver. The panel registers its entries that
    // belong to no driver with the same default, and since the driver takes part in the
    // comparison, the two match.
    if (const auto* entry = std::get_if<Entry>(&fault.where)) {
        const auto field = FieldOf(*entry);
        return {field ? std::optional<FieldRef>(FieldRef{*field}) : std::nullopt, EntryText(*entry, fault)};
    }
    if (const auto* driver = std::get_if<engine::DriverSetting>(&fault.where))
        return DriverProblem(*driver, fault);
    if (const auto* part = std::get_if<engine::PartSetting>(&fault.where))
        return PartProblem(*part, fault);
    return {std::nullopt, fault.text};
}

}  // namespace crossover::designer
