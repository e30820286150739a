#include "design_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "atomic_file.h"
#include "json_tree.h"
#include "typed_number.h"

namespace crossover::design {

namespace {

using detail::JsonValue;
using Kind = JsonValue::Kind;

constexpr std::string_view kDrivers[] = {"woofer", "midrange", "tweeter"};  // by analysis::Driver

// Builds an object member by member, in the order the file keeps.
class ObjectBuilder {
public:
    explicit ObjectBuilder(char separator) : separator_(separator) {}

    void Add(std::string_view key, JsonValue value) { object_.members.push_back({std::string(key), std::move(value)}); }
    void Text(std::string_view key, const std::string& text) { Add(key, {Kind::String, text, {}, {}}); }
    void Typed(std::string_view key, const std::string& text)
    {
        std::string file = detail::SwapSeparator(text, separator_);
        const Kind kind = detail::IsExactJsonNumber(file) ? Kind::Number : Kind::String;
        Add(key, {kind, std::move(file), {}, {}});
    }
    void Typed(std::string_view key, const std::optional<std::string>& text)
    {
        if (text)
            Typed(key, *text);
    }
    void Text(std::string_view key, const std::optional<std::string>& text)
    {
        if (text)
            Text(key, *text);
    }
    void List(std::string_view key, const std::vector<std::string_view>& names)
    {
        JsonValue list{Kind::Array, {}, {}, {}};
        for (const std::string_view name : names)
            list.items.push_back({Kind::String, std::string(name), {}, {}});
        Add(key, std::move(list));
    }

    JsonValue Take() { return std::move(object_); }

private:
    JsonValue object_{Kind::Object, {}, {}, {}};
    char separator_;
};

JsonValue System(const DesignSettings& design, char separator)
{
    const bool threeWay = design.bands == Bands::ThreeWay;
    ObjectBuilder system(separator);
    system.Add("bands", {Kind::Number, threeWay ? "3" : "2", {}, {}});
    // Those the band choice uses always, so the file reads back; the others only when typed.
    const auto entry = [&](std::string_view key, const std::string& text, bool required) {
        if (required || !text.empty())
            system.Typed(key, text);
    };
    entry("woofer", design.woofer, true);
    entry("midrange", design.midrange, threeWay);
    entry("tweeter", design.tweeter, true);
    entry("base", design.base, !threeWay);
    entry("lower", design.lower, threeWay);
    entry("upper", design.upper, threeWay);
    system.Typed("attenuation", design.attenuation);
    return system.Take();
}

JsonValue Drivers(const DesignSettings& design, char separator)
{
    ObjectBuilder drivers(separator);
    for (std::size_t driver = 0; driver < std::size(kDrivers); ++driver) {
        const std::optional<DriverSettings>& settings = design.drivers[driver];
        if (!settings)
            continue;
        ObjectBuilder fields(separator);
        fields.Typed("re", settings->re);
        fields.Typed("le", settings->le);
        fields.Typed("fs", settings->fs);
        fields.Typed("qms", settings->qms);
        fields.Typed("qes", settings->qes);
        fields.Text("frd", settings->frd);
        fields.Text("zma", settings->zma);
        fields.Typed("offset", settings->offset);
        drivers.Add(kDrivers[driver], fields.Take());
    }
    return drivers.Take();
}

JsonValue RealParts(const RealPartsSettings& parts, char separator)
{
    ObjectBuilder fields(separator);
    fields.Typed("wire", parts.wire);
    if (!parts.dcr.empty()) {
        ObjectBuilder dcr(separator);
        for (const auto& [cell, ohms] : parts.dcr)
            dcr.Typed(cell, ohms);
        fields.Add("dcr", dcr.Take());
    }
    fields.Typed("power", parts.power);
    fields.Typed("voltage", parts.voltage);
    if (parts.toleranceL || parts.toleranceC || parts.toleranceR) {
        ObjectBuilder percent(separator);
        percent.Typed("L", parts.toleranceL);
        percent.Typed("C", parts.toleranceC);
        percent.Typed("R", parts.toleranceR);
        fields.Add("tolerance", percent.Take());
    }
    fields.Typed("samples", parts.samples);
    fields.Typed("seed", parts.seed);
    return fields.Take();
}

}  // namespace

std::string DesignJson(const DesignSettings& design, char separator)
{
    ObjectBuilder file(separator);
    file.Text("format", std::string(kDesignFormat));
    file.Add("version", {Kind::Number, std::to_string(kDesignVersion), {}, {}});
    file.Text("title", design.title);
    file.Text("notes", design.notes);
    file.Add("system", System(design, separator));
    if (std::any_of(design.drivers.begin(), design.drivers.end(), [](const auto& driver) { return driver.has_value(); }))
        file.Add("drivers", Drivers(design, separator));
    std::vector<std::string_view> networks;
    if (design.compensation.zobel)
        networks.push_back("zobel");
    if (design.compensation.notch)
        networks.push_back("notch");
    file.List("compensation", networks);
    if (design.series)
        file.Text("series", std::string(analysis::SeriesName(*design.series)));
    if (design.inversion) {
        std::vector<std::string_view> inverted;
        for (std::size_t driver = 0; driver < std::size(kDrivers); ++driver)
            if (design.inversion->values[driver])
                inverted.push_back(kDrivers[driver]);
        file.List("invert", inverted);
    }
    ObjectBuilder grid(separator);
    grid.Typed("from", design.grid.from);
    grid.Typed("to", design.grid.to);
    grid.Typed("pointsPerDecade", design.grid.pointsPerDecade);
    file.Add("grid", grid.Take());
    if (design.alignment) {
        ObjectBuilder alignment(separator);
        alignment.Text("lowpass", design.alignment->lowpass);
        alignment.Text("highpass", design.alignment->highpass);
        file.Add("alignment", alignment.Take());
    }
    if (design.realParts)
        file.Add("realParts", RealParts(*design.realParts, separator));
    if (!design.parts.empty()) {
        ObjectBuilder parts(separator);
        for (const auto& [id, value] : design.parts)
            parts.Typed(id, value);
        file.Add("parts", parts.Take());
    }
    if (design.plot != PlotSettings{}) {
        ObjectBuilder plot(separator);
        plot.Text("page", design.plot.page.value_or("all"));
        std::vector<std::string_view> panels;
        const std::pair<bool, std::string_view> named[] = {{design.plot.level, "level"},
                                                           {design.plot.phase, "phase"},
                                                           {design.plot.load, "load"},
                                                           {design.plot.groupDelay, "groupDelay"},
                                                           {design.plot.step, "step"}};
        for (const auto& [shown, name] : named)
            if (shown)
                panels.push_back(name);
        plot.List("panels", panels);
        file.Add("plot", plot.Take());
    }
    return detail::PrintJson(file.Take());
}

void SaveDesign(const std::string& path, const DesignSettings& design, char separator)
{
    std::string json;
    try {
        json = DesignJson(design, separator);
    } catch (const DesignWriteError& error) {
        throw DesignWriteError(path + ": " + error.Message());
    }
    if (const std::optional<std::string> reason = WriteFileAtomically(path, json))
        throw DesignWriteError(path + ": cannot be written: " + *reason);
}

}  // namespace crossover::design
