/*
 * Turns a fault found in the settings or in a measured file into the line of text that tells the
 * user about it. FaultLine looks at which kind of setting the fault sits in and hands it to
 * EntryLine, DriverLine or PartLine, which name the command-line option and choose the words by
 * the fault's kind. PartLine passes a part's own value on to PartValueLine and words the --dcr
 * faults itself. RangeWords and WholeRange put the limits carried by a fault into words. Nothing
 * here prints or keeps state; the caller gets a string.
 */
#include "fault_words.h"

#include <variant>

#include "alignment_options.h"
#include "inputs.h"
#include "response_files.h"
#include "usage_error.h"

namespace {

using namespace crossover::engine;
using crossover::analysis::Driver;

// The switch has no default, so a compiler can warn when Entry gains a value without an option
// here. Bands leaves the switch and is answered by the return after it, which gives the function a
// result on that path too. Grid stands for three options at once, so a line built on it needs a
// plural verb.
std::string_view OptionOf(Entry entry)
{
    switch (entry) {
    case Entry::Woofer: return "--woofer";
    case Entry::Midrange: return "--midrange";
    case Entry::Tweeter: return "--tweeter";
    case Entry::Base: return "--base";
    case Entry::Lower: return "--lower";
    case Entry::Upper: return "--upper";
    case Entry::Attenuation: return "--attenuation";
    case Entry::From: return "--from";
    case Entry::To: return "--to";
    case Entry::PointsPerDecade: return "--points-per-decade";
    case Entry::Grid: return "--from, --to and --points-per-decade";
    case Entry::Inversion: return "--invert";
    case Entry::LowPass: return "--lowpass";
    case Entry::HighPass: return "--highpass";
    case Entry::Wire: return "--wire";
    case Entry::Power: return "--power";
    case Entry::Voltage: return "--voltage";
    case Entry::ToleranceL: return "--tolerance L";
    case Entry::ToleranceC: return "--tolerance C";
    case Entry::ToleranceR: return "--tolerance R";
    case Entry::Samples: return "--samples";
    case Entry::Seed: return "--seed";
    case Entry::Bands: break;
    }
    return "--bands";
}

// The enumerator's own number is the index, so the keys must stand in the order of Parameter's
// values. A parameter numbered past the eight keys must not be passed in; DriverLine answers
// Whole's conflict and Model's range fault without asking for a key.
std::string_view KeyOf(Parameter parameter)
{
    constexpr std::string_view kKeys[] = {"re", "le", "fs", "qms", "qes", "zma", "frd", "offset"};
    return kKeys[static_cast<std::size_t>(parameter)];
}

// An upper limit of 1.8e19 or more is written out as 2^64 - 1, the largest 64-bit number.
// Converting it could be undefined, since a floating-point limit rounded up to 2^64 does not fit
// unsigned long long. Limits of 1 and 1000 give "is a whole number from 1 to 1000".
std::string WholeRange(const Range& range)
{
    return "is a whole number from " + std::to_string(static_cast<unsigned long long>(range.least)) + " to "
           + (range.most && *range.most >= 1.8e19L ? std::string("18446744073709551615")
                                                   : std::to_string(static_cast<unsigned long long>(*range.most)));
}

// "must be greater than 0", "must be 0 or greater", "is from 0 to below 100 percent"
std::string RangeWords(const Range& range)
{
    // Whole ranges go first: they can have an upper limit too and would otherwise be worded as a
    // percentage.
    if (range.whole)
        return WholeRange(range);
    // These words are fixed and do not read the limit's value, so another bounded range that is
    // not whole would need a case of its own.
    if (range.most)
        return "is from 0 to below 100 percent";
    return range.leastIncluded ? "must be 0 or greater" : "must be greater than 0";
}

std::string EntryLine(Entry entry, const Fault& fault, const crossover::design::DesignSettings& settings)
{
    const std::string option(OptionOf(entry));
    switch (fault.kind) {
    case FaultKind::NotANumber: return option + " is not a number: " + Echo(fault.text);
    case FaultKind::OutOfRange:
        // Grid returns before fault.range is read: its limit is on the points that the three
        // options give together, not on one value.
        if (entry == Entry::Grid)
            return option + " give more than " + std::to_string(kMaximumGridPoints) + " points";
        return option + " " + RangeWords(*fault.range) + ": " + Echo(fault.text);
    case FaultKind::Unknown: return option + " is " + AlignmentNames() + ": " + Echo(fault.text);
    case FaultKind::Conflict:
        // A conflict lies between two settings, so the line names both. The two grid limits are
        // quoted from the settings, not from the fault. An entry other than To and Voltage is
        // worded as a midrange option in a two-way design.
        if (entry == Entry::To)
            return "--from must be below --to: " + Echo(settings.grid.from) + " " + Echo(settings.grid.to);
        if (entry == Entry::Voltage)
            return "--power and --voltage exclude each other";
        return option + " midrange has no use in a two-way system (--bands 2)";
    default: break;
    }
    return option + ": " + Echo(fault.text);
}

// Quotes the whole --driver argument where the fault lies in how its values go together, e.g.
// offset without frd, and fault.text where a single value is wrong, e.g. fs is not a number.
std::string DriverLine(const DriverSetting& setting, const Fault& fault, const std::string& argument)
{
    const std::string prefix = "--driver " + std::string(crossover::report::DriverId(setting.driver));
    const Parameter parameter = setting.parameter;
    switch (fault.kind) {
    case FaultKind::Missing:
        // A missing key is reported as the set it belongs to: a fault at le asks for re and le,
        // one at qes for all of fs, qms and qes.
        if (parameter == Parameter::Re || parameter == Parameter::Le)
            return prefix + " needs re and le: " + Echo(argument);
        if (parameter == Parameter::Zma || parameter == Parameter::Frd)
            return prefix + ": " + std::string(KeyOf(parameter)) + " needs a file name: " + Echo(argument);
        return prefix + ": the resonance needs all of fs, qms and qes: " + Echo(argument);
    case FaultKind::Conflict:
        if (parameter == Parameter::Whole)
            return prefix + " has no use in a two-way system (--bands 2)";
        return prefix + ": offset needs frd: " + Echo(argument);
    case FaultKind::NotANumber:
        return prefix + ": " + std::string(KeyOf(parameter)) + " is not a number: " + Echo(fault.text);
    case FaultKind::OutOfRange:
        // Model and Offset have lines without limits and return before fault.range is
        // dereferenced; a range fault of another parameter must carry its range.
        if (parameter == Parameter::Model)
            return prefix + ": the parameters give parts out of range: " + Echo(argument);
        if (parameter == Parameter::Offset)
            return prefix + ": offset is out of range: " + Echo(fault.text);
        return prefix + ": " + std::string(KeyOf(parameter)) + " " + RangeWords(*fault.range) + ": "
               + Echo(fault.text);
    default: break;
    }
    return prefix + ": " + Echo(fault.text);
}

// A part given a value of its own: the id names no part, or none of this design.
std::string PartValueLine(const PartSetting& part, const Fault& fault)
{
    const std::string option = "--part " + part.id;
    switch (fault.kind) {
    case FaultKind::Unknown:
        return option + " names no part; parts are named e.g. 12dB-LP-L1, PAD-R1, woofer-Rz, LR4-LP-C1";
    case FaultKind::NotANumber: return option + " is not a number: " + Echo(fault.text);
    case FaultKind::OutOfRange: return option + " " + RangeWords(*fault.range) + ": " + Echo(fault.text);
    default: break;
    }
    // From here on fault.other says which setting leaves the part out of the design. An empty
    // fault.other equals no Setting, so it passes every test and reaches the last line. The prefix
    // is tested first because both Bands lines share the same setting: midrange-Rz gets this one,
    // an id without the prefix the next.
    if (fault.other == Setting{Entry::Bands} && part.id.starts_with("midrange-"))
        return option
               + " is a part of the midrange's compensation, which a two-way system (--bands 2) has no midrange for";
    if (fault.other == Setting{Entry::Bands})
        return option + " is a part of the band-pass, which a two-way system (--bands 2) has none of";
    if (fault.other == Setting{Entry::Attenuation})
        return option + " is a part of the pad, which only --attenuation computes";
    if (const auto* driver = fault.other ? std::get_if<DriverSetting>(&*fault.other) : nullptr)
        return option + " is no part of the " + std::string(crossover::report::DriverId(driver->driver))
               + "'s compensation (--driver, --compensate)";
    return option + " is no part of the design's alignment page";
}

std::string PartLine(const PartSetting& part, const Fault& fault, const crossover::design::DesignSettings& settings)
{
    if (part.quantity == crossover::engine::PartQuantity::Value)
        return PartValueLine(part, fault);
    // The line quotes the list rather than one cell, so the list is joined again from the
    // settings: cell 12dB-LP-L1 with 0.31 becomes 12dB-LP-L1=0.31, and further pairs follow after
    // commas. Without real parts the quoted list is empty.
    if (fault.kind == FaultKind::Unknown) {
        std::string list;
        if (settings.realParts)
            for (const auto& [cell, ohms] : settings.realParts->dcr)
                list += (list.empty() ? "" : ",") + cell + "=" + ohms;
        return "--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: " + Echo(list);
    }
    const std::string option = "--dcr " + part.id;
    // Must stay ahead of the general conflict below, which would take this case too and lose the
    // reason.
    if (fault.kind == FaultKind::Conflict && fault.other == Setting{Entry::Bands})
        return option + " is a coil of the band-pass, which a two-way system (--bands 2) has none of";
    if (fault.kind == FaultKind::Conflict)
        return option + " is no coil of the design's alignment page";
    if (fault.kind == FaultKind::NotANumber)
        return option + " is not a number: " + Echo(fault.text);
    return option + " " + RangeWords(*fault.range) + ": " + Echo(fault.text);
}

}  // namespace

// fault.where holds one alternative at a time, so at most one of these tests matches. A fault
// outside the three kinds of setting is returned in its own words, with no option named.
std::string FaultLine(const Fault& fault, const crossover::design::DesignSettings& settings,
                      const std::string& driverArgument)
{
    if (const auto* entry = std::get_if<Entry>(&fault.where))
        return EntryLine(*entry, fault, settings);
    if (const auto* driver = std::get_if<DriverSetting>(&fault.where))
        return DriverLine(*driver, fault, driverArgument);
    if (const auto* part = std::get_if<PartSetting>(&fault.where))
        return PartLine(*part, fault, settings);
    return fault.text;
}

std::string FileFaultLine(const Fault& fault)
{
    return fault.path + (fault.line ? ":" + std::to_string(fault.line) : std::string()) + ": " + fault.text;
}
