#include "calculation.h"

#include <charconv>
#include <exception>
#include <string_view>

#include "calculation_run.h"
#include "design_options.h"
#include "errors.h"
#include "floating_point_scope.h"
#include "measured_drivers.h"
#include "number_text.h"
#include "options.h"
#include "parts_list.h"
#include "response_report.h"

namespace crossover::designer {

namespace {

using analysis::Driver;

bool IsNumber(const std::string& text)
{
    try {
        TextToNumber(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// A notice names a stage, which may read two entries: it goes beside the ones that are no number.
void PlaceNotice(const std::string& notice, const design::DesignSettings& settings, std::vector<Problem>& problems)
{
    const std::pair<Field, const std::string*> entries[] = {
        {Field::Woofer, &settings.woofer}, {Field::Tweeter, &settings.tweeter}, {Field::Midrange, &settings.midrange},
        {Field::Lower, &settings.lower},   {Field::Upper, &settings.upper},     {Field::Base, &settings.base},
    };
    std::vector<Field> candidates;
    if (notice == notices::kImpedance)
        candidates = {Field::Woofer, Field::Tweeter};
    else if (notice == notices::kFrequencies)
        candidates = {Field::Lower, Field::Upper};
    else if (notice == notices::kMidrange)
        candidates = {Field::Midrange};
    else if (notice == notices::kBaseFrequency)
        candidates = {Field::Base};
    else if (notice == notices::kAttenuation)
        candidates = {Field::Attenuation};
    bool placed = false;
    for (const Field field : candidates) {
        const std::string* text = nullptr;
        for (const auto& [entry, value] : entries)
            if (entry == field)
                text = value;
        if (candidates.size() == 1 || (text != nullptr && !IsNumber(*text))) {
            problems.push_back({FieldRef{field}, notice});
            placed = true;
        }
    }
    if (!placed)
        problems.push_back({std::nullopt, notice});
}

// The messages of a value out of range each name their entry; a fault of the formulas names none.
std::optional<Field> FieldOfError(const std::string& message)
{
    const std::pair<const char*, Field> table[] = {
        {validation::kWoofer, Field::Woofer},
        {validation::kTweeter, Field::Tweeter},
        {validation::kMidrange, Field::Midrange},
        {validation::kAttenuation, Field::Attenuation},
        {validation::kBaseFrequency, Field::Base},
        {validation::kLowerFrequency, Field::Lower},
        {validation::kUpperFrequency, Field::Upper},
        {validation::kFrequencyOrder, Field::Upper},
    };
    for (const auto& [text, field] : table)
        if (message == ErrorBoxText(text))
            return field;
    return std::nullopt;
}

// crossover-calc names the option it cannot read; for the real parts and the
// offsets the window says it in its own words, beside the entry, or in the
// status line for a coil's resistance, which is typed into the parts list.
std::optional<Problem> UsageProblem(const std::string& message)
{
    const struct {
        const char* option;
        Field field;
        const char* text;
    } table[] = {
        {"--wire", Field::Wire, "Priemer drôtu musí byť kladné reálne číslo!"},
        {"--tolerance L", Field::ToleranceL, "Tolerancia cievok je číslo od 0 do menej ako 100 %!"},
        {"--tolerance C", Field::ToleranceC, "Tolerancia kondenzátorov je číslo od 0 do menej ako 100 %!"},
        {"--tolerance R", Field::ToleranceR, "Tolerancia odporov je číslo od 0 do menej ako 100 %!"},
        {"--power and --voltage", Field::Voltage, "Zadajte výkon alebo napätie, nie oboje!"},
        {"--power", Field::Power, "Výkon musí byť kladné reálne číslo!"},
        {"--voltage", Field::Voltage, "Napätie musí byť kladné reálne číslo!"},
        {"--samples", Field::Samples, "Počet vzoriek je celé číslo od 1 do 100000!"},
        {"--seed", Field::Seed, "Semienko je celé číslo od 0 do 18446744073709551615!"},
    };
    for (const auto& [option, field, text] : table)
        if (message.starts_with(option))
            return Problem{FieldRef{field}, text};
    for (const Driver driver : analysis::kDrivers) {
        const std::string prefix = "--driver " + std::string(DriverId(driver)) + ": offset ";
        if (message.starts_with(prefix))
            return Problem{FieldRef{Field::Offset, driver},
                           DriverName(driver) + ": posun musí byť číslo v milimetroch!"};
    }
    // "--dcr 12dB-LP-L1 is not a number: …" names its coil as the parts list does.
    for (const CellInfo& info : CellTable())
        if (message.starts_with("--dcr " + std::string(info.id) + " "))
            return Problem{std::nullopt, "Odpor cievky " + CellLabel(info) + " (" + CellGroup(info)
                                             + ") musí byť kladné reálne číslo!"};
    // Otherwise a design file names a coil there is none of: crossover-calc's words say which.
    return std::nullopt;
}

// The entry that names the file at fault.
std::optional<FieldRef> FieldOfFile(const MeasuredFilesByDriver& measured, const std::string& file)
{
    for (const Driver driver : analysis::kDrivers)
        if (const auto& files = measured[driver]) {
            if (files->impedance && files->impedance->path == file)
                return FieldRef{Field::Zma, driver};
            if (files->pressure && files->pressure->path == file)
                return FieldRef{Field::Frd, driver};
        }
    return std::nullopt;
}

struct ParameterReader {
    Driver driver;
    std::vector<Problem>& problems;
    bool failed = false;

    void Fail(Field field, const std::string& text)
    {
        problems.push_back({FieldRef{field, driver}, DriverName(driver) + ": " + text});
        failed = true;
    }

    // Le may be 0: a driver without voice-coil inductance.
    std::optional<long double> Read(Field field, const char* name, const std::optional<std::string>& text)
    {
        if (!text || text->empty()) {
            Fail(field, std::string("zadajte ") + name + "!");
            return std::nullopt;
        }
        long double value;
        try {
            value = TextToNumber(*text);
        } catch (const EConvertError&) {
            Fail(field, std::string(name) + " musí byť číslo!");
            return std::nullopt;
        }
        if (field == Field::Le ? !(value >= 0) : !(value > 0)) {
            Fail(field, std::string(name) + (field == Field::Le ? " musí byť nula alebo kladné číslo!"
                                                                : " musí byť kladné reálne číslo!"));
            return std::nullopt;
        }
        return value;
    }
};

bool Given(const std::optional<std::string>& text) { return text && !text->empty(); }

std::optional<analysis::DriverModel> ReadModel(Driver driver, const design::DriverSettings& given,
                                               std::vector<Problem>& problems)
{
    ParameterReader reader{driver, problems};
    const auto re = reader.Read(Field::Re, "Re", given.re);
    const auto le = reader.Read(Field::Le, "Le", given.le);
    std::optional<analysis::Resonance> resonance;
    if (Given(given.fs) || Given(given.qms) || Given(given.qes)) {
        const auto fs = reader.Read(Field::Fs, "fs", given.fs);
        const auto qms = reader.Read(Field::Qms, "Qms", given.qms);
        const auto qes = reader.Read(Field::Qes, "Qes", given.qes);
        if (fs && qms && qes)
            resonance = analysis::Resonance{*fs, *qms, *qes};
    }
    if (reader.failed)
        return std::nullopt;
    const analysis::DriverModel model{*re, *le, resonance};
    if (!analysis::Representable(model)) {
        reader.Fail(Field::Re, "parametre dávajú súčiastky mimo rozsahu!");
        return std::nullopt;
    }
    return model;
}

std::optional<Grid> ReadGrid(const design::GridSettings& given, std::vector<Problem>& problems)
{
    const auto frequency = [&](Field field, const std::string& text) -> std::optional<long double> {
        try {
            const long double value = TextToNumber(text);
            if (value > 0)
                return value;
            problems.push_back({FieldRef{field}, "Frekvencia rozsahu musí byť kladné reálne číslo!"});
        } catch (const EConvertError&) {
            problems.push_back({FieldRef{field}, "Do políčka pre frekvenciu rozsahu musíte zadať číslo!"});
        }
        return std::nullopt;
    };
    const auto from = frequency(Field::From, given.from);
    const auto to = frequency(Field::To, given.to);
    int points = 0;
    const std::string& text = given.pointsPerDecade;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), points);
    const bool pointsRead = error == std::errc() && end == text.data() + text.size() && points >= 1 && points <= 10000;
    if (!pointsRead)
        problems.push_back({FieldRef{Field::PointsPerDecade}, "Počet bodov na dekádu je celé číslo od 1 do 10000!"});
    if (!from || !to || !pointsRead)
        return std::nullopt;
    if (!(*from < *to)) {
        problems.push_back({FieldRef{Field::To}, "Horná frekvencia rozsahu musí byť väčšia ako dolná!"});
        return std::nullopt;
    }
    if (analysis::LogGridSize(*from, *to, points) > kMaximumGridPoints) {
        problems.push_back({FieldRef{Field::PointsPerDecade}, "Rozsah by mal viac ako 1000000 bodov!"});
        return std::nullopt;
    }
    return Grid{*from, *to, points};
}

}  // namespace

CalculationRequest RequestOf(const design::DesignSettings& settings)
{
    CalculationRequest request;
    request.Band = settings.bands == design::Bands::TwoWay ? BandChoice::TwoWay : BandChoice::ThreeWay;
    request.AttenuationWanted = settings.attenuation.has_value();
    request.AttenuationText = settings.attenuation.value_or("");
    request.LowerFrequencyText = settings.lower;
    request.BaseFrequencyText = settings.base;
    request.UpperFrequencyText = settings.upper;
    request.WooferImpedanceText = settings.woofer;
    request.MidrangeImpedanceText = settings.midrange;
    request.TweeterImpedanceText = settings.tweeter;
    return request;
}

analysis::ToleranceBands BandOf(const Calculation& calculation, const std::atomic<bool>* stop)
{
    return analysis::AnalyseTolerances(*calculation.design, calculation.frequencies, calculation.inversion,
                                       *calculation.bandWanted, stop);
}

design::DesignSettings CalculatorSettings(const design::DesignSettings& settings)
{
    design::DesignSettings out = settings;
    if (out.bands == design::Bands::TwoWay) {
        out.drivers[static_cast<std::size_t>(Driver::Midrange)].reset();
        if (out.inversion)
            (*out.inversion)[Driver::Midrange] = false;
    }
    if (out.alignment) {
        auto& [lowpass, highpass] = *out.alignment;
        if (lowpass.empty() && highpass.empty())
            out.alignment.reset();
        else if (lowpass.empty())
            lowpass = highpass;
        else if (highpass.empty())
            highpass = lowpass;
    }
    return out;
}

void Calculate(const design::DesignSettings& settings, const std::string& folder, Calculation& out)
{
    const FloatingPointScope scope;
    out.record = analysis::CalculationRecord{};
    out.problems.clear();
    out.report = ResponseReport{};
    out.alignment.reset();
    out.parts.reset();
    out.bandWanted.reset();
    out.dcrTexts = settings.realParts ? settings.realParts->dcr : std::map<std::string, std::string>{};
    out.standard = {};
    out.design.reset();
    out.series = settings.series;

    // The entries are checked here first, so that each message stands beside its entry.
    const CalculationRequest request = RequestOf(settings);
    try {
        CalculateCrossover(request, out.record, out.record);
    } catch (const std::exception& error) {
        out.record.error = ErrorBoxText(error.what());
    }
    if (out.record.notice)
        PlaceNotice(*out.record.notice, settings, out.problems);
    if (out.record.error) {
        std::optional<FieldRef> where;
        if (const auto field = FieldOfError(*out.record.error))
            where = FieldRef{*field};
        out.problems.push_back({where, *out.record.error});
    }
    if (settings.series)
        out.standard = analysis::StandardValues(out.record.values, *settings.series);

    // A midrange's model has no use in a two-way system; it stays typed for a switch back.
    for (const Driver driver : analysis::kDrivers) {
        const auto& given = settings.drivers[static_cast<std::size_t>(driver)];
        if (!given || (driver == Driver::Midrange && request.Band == BandChoice::TwoWay))
            continue;
        // The offset moves the measured pressure; without that file it has nothing to move.
        if (Given(given->offset) && !Given(given->frd))
            out.problems.push_back({FieldRef{Field::Offset, driver},
                                    DriverName(driver) + ": posun platí pre meranie tlaku (.frd)!"});
        // A measured driver needs no model: its files stand for it.
        if (!Given(given->re) && (Given(given->zma) || Given(given->frd) || Given(given->offset)))
            continue;
        const auto model = ReadModel(driver, *given, out.problems);
        if (!model)
            continue;
        // The networks depend on the driver alone: the list shows them whatever else is wrong.
        DriverParts networks{driver, *model, analysis::CompensationFor(*model, settings.compensation), {}, false};
        if (settings.series)
            for (const analysis::CompensationNetwork& network : networks.networks) {
                networks.standard.emplace_back();
                for (const analysis::CompensationPart& part : network.parts)
                    networks.standard.back().push_back(analysis::NearestStandardValue(part.value, *settings.series));
            }
        out.report.drivers.push_back(std::move(networks));
    }
    out.grid = ReadGrid(settings.grid, out.problems);
    const bool entriesRead = out.problems.empty();

    // Then crossover-calc's own steps, so that every setting it knows counts here too.
    CliOptions options;
    try {
        options = ParseOptions(DesignArguments(CalculatorSettings(settings), folder, {}));
        CompleteOptions(options);
    } catch (const UsageError& error) {
        // An entry's own message says it better where there is one.
        if (entriesRead)
            out.problems.push_back(UsageProblem(error.message).value_or(Problem{std::nullopt, error.message}));
        return;
    }
    try {
        ReadMeasurements(options.drivers.measured);
    } catch (const analysis::EMeasurementFile& error) {
        out.problems.push_back({FieldOfFile(options.drivers.measured, error.File()), error.what()});
        return;
    }
    out.report.drivers.clear();
    CalculationRun run = RunCalculation(options);
    if (run.log.error && run.log.error != out.record.error)
        out.problems.push_back({std::nullopt, *run.log.error});
    out.record = std::move(run.log);
    out.alignment = std::move(run.alignment);
    out.report.drivers = run.drivers;
    // Curves of a design with a wrong entry would look like those of a right one.
    if (!out.record.shown || out.record.error || !out.problems.empty() || !out.grid)
        return;
    try {
        // The band takes long enough to hold up typing: the window draws it apart.
        out.report = AnalyseCalculation(options, run, BandDrawing::Apart);
        out.design = std::move(run.design);
        out.frequencies = out.report.exact.frequencies;
        out.parts = std::move(run.parts);
        out.bandWanted = ToleranceRequestOf(options);
        out.inversion = options.response.inversion;
    } catch (const std::exception& error) {
        out.report = ResponseReport{};
        out.report.drivers = std::move(run.drivers);
        out.design.reset();
        out.parts.reset();
        out.bandWanted.reset();
        out.problems.push_back({std::nullopt, ErrorBoxText(error.what())});
    }
}

}  // namespace crossover::designer
