/*
 * Turns the texts of a design's settings into the typed Inputs of a calculation, collecting faults
 * instead of stopping at the first. ReadSettings leads: it copies the choices, checks what each
 * setting must hold on its own, then reads numbers through a Reader that shares one fault list
 * with the functions around it. Order matters: the band choice and the alignment are set before
 * the parts that depend on them, and the overrides come last because they are checked against
 * everything read before. A setting at fault leaves its input unset, so the faults must be looked
 * at before the inputs are used.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "errors.h"
#include "floating_point_scope.h"
#include "inputs.h"
#include "number_text.h"
#include "part_overrides.h"
#include "sheet.h"
#include "units.h"

namespace crossover::engine {

namespace {

using analysis::Driver;
using design::DriverSettings;
using design::RealPartsSettings;

// Takes the text only if all of it is one integer within the limits. std::from_chars skips no
// spaces and takes no plus sign, so " 12" and "+12" fail at once; "12x" and "1e3" fail because
// reading stops before the end. Empty text and a number too large for the type come back as
// errors.
template <typename Integer>
std::optional<Integer> Whole(const std::string& text, Integer least, Integer most)
{
    Integer n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < least || n > most)
        return std::nullopt;
    return n;
}

// Reads the texts of one kind of setting, each fault noted where it lies.
class Reader {
public:
    explicit Reader(std::vector<Fault>& faults) : faults_(faults) {}

    void Add(Fault fault) { faults_.push_back(std::move(fault)); }

    // A number within `range`, as the entry fields read it.
    std::optional<long double> Number(const Setting& where, const std::string& text, const Range& range)
    {
        long double value;
        try {
            value = TextToNumber(text);
        } catch (const EConvertError&) {
            Add({where, FaultKind::NotANumber, text});
            return std::nullopt;
        }
        // Each end of the range may be open or closed, and a range without a most has no upper
        // limit. With a least of 0, zero passes only when leastIncluded is set.
        const bool aboveLeast = range.leastIncluded ? value >= range.least : value > range.least;
        const bool belowMost = !range.most || (range.mostIncluded ? value <= *range.most : value < *range.most);
        // Negated so that a NaN, for which both comparisons are false, is refused.
        if (!(aboveLeast && belowMost)) {
            Add({where, FaultKind::OutOfRange, text, std::nullopt, range});
            return std::nullopt;
        }
        return value;
    }

private:
    // Borrowed from the caller, who must keep it alive. Other functions push to the same list
    // directly, so a growth in its size shows faults from either route.
    std::vector<Fault>& faults_;
};

// ReadDriver picks values by position in this table: 0 is Re, 1 is Le, and 2 to 4 are Fs, Qms and
// Qes. A change of order here must be made there too.
constexpr std::pair<Parameter, std::optional<std::string> DriverSettings::*> kModelTexts[] = {
    {Parameter::Re, &DriverSettings::re},   {Parameter::Le, &DriverSettings::le},
    {Parameter::Fs, &DriverSettings::fs},   {Parameter::Qms, &DriverSettings::qms},
    {Parameter::Qes, &DriverSettings::qes},
};

// What a driver's settings must hold together, before any number is read.
bool CheckDriverShape(Driver driver, const DriverSettings& given, std::vector<Fault>& faults)
{
    // The list may already hold faults of other drivers; only growth past this size counts against
    // this one.
    const std::size_t before = faults.size();
    const auto missing = [&](Parameter parameter) {
        faults.push_back({DriverSetting{driver, parameter}, FaultKind::Missing, ""});
    };
    // A measured impedance is the load in place of a model; the parameters then
    // serve only the networks across it. A pressure file alone leaves the
    // driver its nominal impedance.
    const bool model = given.re || given.le || given.fs || given.qms || given.qes;
    // Re and Le are required as soon as one parameter is typed, or when there is no file at all. A
    // lone .zma passes; a .zma with Fs needs Re and Le, and Qms and Qes as well by the resonance
    // check further down.
    if (model || !(given.zma || given.frd)) {
        if (!given.re)
            missing(Parameter::Re);
        if (!given.le)
            missing(Parameter::Le);
    }
    if (given.offset && !given.frd)
        faults.push_back({DriverSetting{driver, Parameter::Offset}, FaultKind::Conflict, *given.offset,
                          Setting{DriverSetting{driver, Parameter::Frd}}});
    for (const auto& [parameter, text] : {std::pair{Parameter::Zma, &given.zma}, std::pair{Parameter::Frd, &given.frd}})
        if (*text && (*text)->empty())
            missing(parameter);
    // Counts the resonance parameters given, which must be all or none: Fs and Qms make 2, so Qes
    // is reported missing. Picking them out by comparison with Fs relies on Re and Le standing
    // before it in the enumeration.
    const int resonance = !!given.fs + !!given.qms + !!given.qes;
    if (resonance != 0 && resonance != 3)
        for (const auto& [parameter, text] : kModelTexts)
            if (parameter >= Parameter::Fs && !(given.*text))
                missing(parameter);
    return faults.size() == before;
}

// Precondition: CheckDriverShape passed for these settings. It guarantees that Re comes with Le,
// and Fs with Qms and Qes, which the dereferences below depend on.
void ReadDriver(Driver driver, const DriverSettings& given, const std::string& folder, DriverInputs& out,
                std::vector<Fault>& faults)
{
    Reader reader(faults);
    const std::size_t before = faults.size();
    if (given.zma || given.frd) {
        MeasuredFiles files;
        if (given.zma)
            files.impedance = MeasuredFile{PathInFolder(*given.zma, folder)};
        if (given.frd)
            files.pressure = MeasuredFile{PathInFolder(*given.frd, folder)};
        // The offset may lie either side of the reference.
        if (given.offset)
            if (const auto offset = reader.Number(DriverSetting{driver, Parameter::Offset}, *given.offset,
                                                  Range{-HUGE_VALL, HUGE_VALL, false, false, false}))
                files.offsetMm = *offset;
        // Only the paths are set here, not the rows. The files are stored even if the offset was
        // refused; it then stays at 0 and its fault is in the list.
        out.measured[driver] = std::move(files);
    }
    // Without Re the shape check allows no other parameter, so there is no model to read.
    if (!given.re)
        return;
    std::array<std::optional<long double>, 5> values;
    // Reads all the parameters before giving up, so that each bad one is reported. Le alone may be
    // zero.
    for (std::size_t k = 0; k < values.size(); ++k)
        if (const auto& text = given.*kModelTexts[k].second)
            values[k] = reader.Number(DriverSetting{driver, kModelTexts[k].first}, *text,
                                      kModelTexts[k].first == Parameter::Le ? ranges::kNotNegative
                                                                            : ranges::kPositive);
    // A refused offset counts here too: any fault of this driver leaves it without a model.
    // ReadPartOverrides recognises that state by Re being typed and keeps quiet about the driver's
    // parts.
    if (faults.size() != before)
        return;
    analysis::DriverModel model{*values[0], *values[1], {}};
    if (given.fs)
        model.resonance = analysis::Resonance{*values[2], *values[3], *values[4]};
    // Numbers that each pass their own range can still make a model that cannot be represented, so
    // this fault names the model as a whole.
    if (!analysis::Representable(model)) {
        reader.Add({DriverSetting{driver, Parameter::Model}, FaultKind::OutOfRange, ""});
        return;
    }
    out.models[driver] = model;
}

// The points arrive already read, and empty if the caller has noted their fault. The three results
// are written together at the end, so a fault never leaves a grid that is half new and half
// default.
void ReadGrid(const design::GridSettings& given, std::optional<int> points, GridInputs& out, Reader& reader,
              std::vector<Fault>& faults)
{
    const std::size_t before = faults.size();
    const auto from = reader.Number(Entry::From, given.from, ranges::kPositive);
    const auto to = reader.Number(Entry::To, given.to, ranges::kPositive);
    if (!from || !to || !points || faults.size() != before)
        return;
    // Equal ends are refused too: 20 to 20 spans nothing. The fault carries both texts, as either
    // could be the wrong one.
    if (!(*from < *to)) {
        reader.Add({Entry::To, FaultKind::Conflict, given.to, Setting{Entry::From}, std::nullopt, "", 0, given.from});
        return;
    }
    // The size is worked out before any grid is built: 10 to 1000 Hz at 100 points a decade is two
    // decades, about 200 points.
    if (analysis::LogGridSize(*from, *to, *points) > kMaximumGridPoints) {
        reader.Add({Entry::Grid, FaultKind::OutOfRange, "", std::nullopt, ranges::kGridPoints});
        return;
    }
    out.from = *from;
    out.to = *to;
    out.pointsPerDecade = *points;
}

bool IsInductorCell(const CellInfo& info) { return analysis::UnitOfText(info.unit) == analysis::Unit::Millihenry; }

// Null for a capacitor's or resistor's cell as well as for an unknown id, so a resistance given
// for one of those is reported as unknown.
const CellInfo* InductorCell(const std::string& id)
{
    for (const CellInfo& info : CellTable())
        if (info.id == id && IsInductorCell(info))
            return &info;
    return nullptr;
}

// Expects ReadSettings to have reported the ids that name no coil; they are passed over here
// without a second fault. The resistances are read in two passes, first for the cells and then for
// the alignment page.
void ReadParts(const RealPartsSettings& given, BandChoice band, const std::optional<analysis::AlignmentChoice>& alignment,
               PartsInputs& out, Reader& reader)
{
    if (given.wire)
        out.coils.wireMm = reader.Number(Entry::Wire, *given.wire, ranges::kPositive);
    for (const CellInfo& info : CellTable()) {
        const auto dcr = given.dcr.find(std::string(info.id));
        if (dcr == given.dcr.end() || !IsInductorCell(info))
            continue;
        // A two-way system has no band-pass: a resistance given for its coil would be silently unused.
        if (band == BandChoice::TwoWay && info.section == FilterSection::BandPass)
            reader.Add({PartSetting{dcr->first}, FaultKind::Conflict, dcr->second, Setting{Entry::Bands}});
        else
            out.coils.measured[static_cast<std::size_t>(info.cell)] =
                reader.Number(PartSetting{dcr->first}, dcr->second, ranges::kPositive);
    }
    std::vector<std::string> alignmentCoils;
    for (const auto& [id, ohms] : given.dcr) {
        if (InductorCell(id) || !NamesAlignmentPage(id))
            continue;
        // Finding the labels means computing a page, so it is put off until an id needs them. With
        // no alignment chosen the list stays empty and each such id is a conflict.
        if (alignmentCoils.empty() && alignment)
            alignmentCoils = AlignmentCoils(*alignment, band);
        if (std::find(alignmentCoils.begin(), alignmentCoils.end(), id) == alignmentCoils.end())
            reader.Add({PartSetting{id}, FaultKind::Conflict, ohms, Setting{Entry::LowPass}});
        else if (const auto value = reader.Number(PartSetting{id}, ohms, ranges::kPositive))
            out.coils.alignmentMeasured[id] = *value;
    }
    // Power and voltage are two ways to state one drive. With both given neither is read, so watts
    // and volts both stay empty.
    if (given.power && given.voltage)
        reader.Add({Entry::Voltage, FaultKind::Conflict, *given.voltage, Setting{Entry::Power}, std::nullopt, "", 0,
                    *given.power});
    else if (given.power)
        out.watts = reader.Number(Entry::Power, *given.power, ranges::kPositive);
    else if (given.voltage)
        out.volts = reader.Number(Entry::Voltage, *given.voltage, ranges::kPositive);
    // One typed tolerance is enough to ask for the analysis; a kind without a text is not touched.
    if (given.toleranceL || given.toleranceC || given.toleranceR) {
        analysis::Tolerances tolerances;
        const std::tuple<Entry, const std::optional<std::string>*, std::optional<long double>*> kinds[] = {
            {Entry::ToleranceL, &given.toleranceL, &tolerances.inductorPercent},
            {Entry::ToleranceC, &given.toleranceC, &tolerances.capacitorPercent},
            {Entry::ToleranceR, &given.toleranceR, &tolerances.resistorPercent},
        };
        for (const auto& [entry, text, percent] : kinds)
            if (*text)
                *percent = reader.Number(entry, **text, ranges::kPercent);
        out.tolerances = tolerances;
    }
}

}  // namespace

// An empty path stays empty instead of turning into the folder itself, and an absolute one is left
// alone. The joining works on the text only, without looking at the disk: "../m/w.zma" in
// "designs" becomes "m/w.zma".
std::string PathInFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || path.front() == '/' || folder.empty())
        return path;
    return (std::filesystem::path(folder) / path).lexically_normal().string();
}

// Looks only at the text before the first dash: "LR4-LP-L1" is tested as "LR4", and an id without
// a dash fails. What follows the dash is not checked, so a caller must still look the id up in
// AlignmentParts or AlignmentCoils.
bool NamesAlignmentPage(std::string_view id)
{
    const std::string_view page = id.substr(0, id.find('-'));
    if (page.size() == id.size())
        return false;
    for (const analysis::Alignment lowPass : analysis::kAlignments)
        for (const analysis::Alignment highPass : analysis::kAlignments)
            if (analysis::AlignmentPageName({lowPass, highPass}) == page)
                return true;
    return false;
}

namespace {

// Computes a page as a calculation would and keeps only its ids, so that the lists follow whatever
// sections and labels the page really has.
std::vector<std::string> AlignmentPartsOf(analysis::AlignmentChoice choice, BandChoice band, bool coilsOnly)
{
    // Any impedances and crossovers give the labels.
    analysis::ByDriver<long double> impedance;
    impedance.values = {1.0L, 1.0L, 1.0L};
    // The number of crossovers is what tells the page its bands: two for a three-way system, one
    // otherwise, including when no band has been chosen.
    const std::vector<long double> crossovers =
        band == BandChoice::ThreeWay ? std::vector{1000.0L, 2000.0L} : std::vector{1000.0L};
    std::vector<std::string> ids;
    for (const auto& section : analysis::ComputeAlignmentPage(choice, impedance, crossovers).sections)
        for (const auto& element : section.elements)
            if (!coilsOnly || element.unit == analysis::Unit::Millihenry)
                ids.push_back(analysis::AlignmentPartId(choice, section.section, element.label));
    return ids;
}

}  // namespace

std::vector<std::string> AlignmentParts(analysis::AlignmentChoice choice, BandChoice band)
{
    return AlignmentPartsOf(choice, band, false);
}

std::vector<std::string> AlignmentCoils(analysis::AlignmentChoice choice, BandChoice band)
{
    return AlignmentPartsOf(choice, band, true);
}

std::optional<int> PointsPerDecadeOf(const std::string& text) { return Whole(text, 1, kMaximumPointsPerDecade); }
std::optional<std::size_t> SamplesOf(const std::string& text) { return Whole<std::size_t>(text, 1, kMaximumSamples); }
// Zero is a valid seed, unlike a count of samples or points. The largest is 18446744073709551615;
// one more overflows and gives none, as does a minus sign.
std::optional<std::uint64_t> SeedOf(const std::string& text) { return Whole<std::uint64_t>(text, 0, UINT64_MAX); }

ReadSettingsResult ReadSettings(const design::DesignSettings& settings, const SettingsContext& context)
{
    const FloatingPointScope scope;
    ReadSettingsResult result;
    Inputs& in = result.inputs;
    std::vector<Fault>& faults = result.faults;
    Reader reader(faults);

    CalculationRequest& request = in.request;
    // Until the user has chosen, the band is None whatever the settings hold, and the checks for a
    // two-way system below stay silent.
    request.Band = !context.bandsChosen                            ? BandChoice::None
                   : settings.bands == design::Bands::TwoWay ? BandChoice::TwoWay
                                                             : BandChoice::ThreeWay;
    request.AttenuationWanted = settings.attenuation.has_value();
    request.AttenuationText = settings.attenuation.value_or("");
    // Impedances and frequencies are passed on as typed; no fault about their numbers comes from
    // here.
    request.WooferImpedanceText = settings.woofer;
    request.MidrangeImpedanceText = settings.midrange;
    request.TweeterImpedanceText = settings.tweeter;
    request.BaseFrequencyText = settings.base;
    request.LowerFrequencyText = settings.lower;
    request.UpperFrequencyText = settings.upper;
    in.series = settings.series;
    in.drivers.networks = settings.compensation;
    in.grid.inversion = settings.inversion;

    // First what each setting must hold on its own, then the numbers.
    analysis::ByDriver<bool> shaped;
    // The shapes of all drivers are checked before the first number is read, so these faults stand
    // first in the list. Only drivers that pass go on to ReadDriver.
    for (const Driver driver : analysis::kDrivers)
        if (const auto& given = settings.drivers[static_cast<std::size_t>(driver)])
            shaped[driver] = CheckDriverShape(driver, *given, faults);
    const auto points = PointsPerDecadeOf(settings.grid.pointsPerDecade);
    if (!points)
        reader.Add({Entry::PointsPerDecade, FaultKind::OutOfRange, settings.grid.pointsPerDecade, std::nullopt,
                    ranges::kPointsPerDecade});
    if (const auto& alignment = settings.alignment) {
        const auto lowPass = analysis::AlignmentNamed(alignment->lowpass);
        const auto highPass = analysis::AlignmentNamed(alignment->highpass);
        if (!lowPass)
            reader.Add({Entry::LowPass, FaultKind::Unknown, alignment->lowpass});
        if (!highPass)
            reader.Add({Entry::HighPass, FaultKind::Unknown, alignment->highpass});
        // Both names are looked up before this, so two bad ones give two faults, but a choice
        // needs both to be known.
        if (lowPass && highPass)
            in.alignment = analysis::AlignmentChoice{*lowPass, *highPass};
    }
    if (const auto& parts = settings.realParts) {
        // Tests only the form of the id. Whether this design has the coil depends on band and
        // alignment, and ReadParts decides that.
        for (const auto& [id, ohms] : parts->dcr)
            if (!InductorCell(id) && !NamesAlignmentPage(id))
                reader.Add({PartSetting{id}, FaultKind::Unknown, ohms});
        if (parts->samples) {
            if (const auto samples = SamplesOf(*parts->samples))
                in.parts.samples = *samples;
            else
                reader.Add({Entry::Samples, FaultKind::OutOfRange, *parts->samples, std::nullopt, ranges::kSamples});
        }
        if (parts->seed) {
            if (const auto seed = SeedOf(*parts->seed))
                in.parts.seed = *seed;
            else
                reader.Add({Entry::Seed, FaultKind::OutOfRange, *parts->seed, std::nullopt, ranges::kSeed});
        }
    }

    ReadGrid(settings.grid, points, in.grid, reader, faults);
    for (const Driver driver : analysis::kDrivers) {
        const auto& given = settings.drivers[static_cast<std::size_t>(driver)];
        if (!given || !shaped[driver])
            continue;
        // Refused before its numbers are read, so a midrange in a two-way system gives this one
        // fault and no model.
        if (driver == Driver::Midrange && request.Band == BandChoice::TwoWay) {
            reader.Add({DriverSetting{driver, Parameter::Whole}, FaultKind::Conflict, "", Setting{Entry::Bands}});
            continue;
        }
        ReadDriver(driver, *given, context.folder, in.drivers, faults);
    }
    if (settings.realParts)
        ReadParts(*settings.realParts, request.Band, in.alignment, in.parts, reader);
    if (settings.inversion && (*settings.inversion)[Driver::Midrange] && request.Band == BandChoice::TwoWay)
        reader.Add({Entry::Inversion, FaultKind::Conflict, "", Setting{Entry::Bands}});
    // Must stay last: it looks at the band, the alignment and the models read above, and would
    // refuse valid parts if they were not yet set.
    in.overrides = ReadPartOverrides(settings, in, faults);
    return result;
}

}  // namespace crossover::engine
