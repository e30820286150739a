#include "design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <map>
#include <vector>

#include "floating_point_scope.h"
#include "json_tree.h"
#include "typed_number.h"

namespace crossover::design {

namespace {

using detail::JsonValue;
using Kind = JsonValue::Kind;

constexpr std::string_view kDrivers[] = {"woofer", "midrange", "tweeter"};  // by analysis::Driver

std::string Child(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Item(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Reads the tree into a design, failing at the first field that is wrong.
class Reader {
public:
    Reader(const std::string& name, char separator) : name_(name), separator_(separator) {}

    DesignSettings Read(const JsonValue& root) const
    {
        if (root.kind != Kind::Object)
            throw DesignContentError(name_ + ": a design is a JSON object", {DesignFault::NotAnObject});
        // Format and version first: a newer file may well hold fields unknown here.
        CheckFormat(First(root, "format"));
        CheckVersion(First(root, "version"));
        const Members top = Object(root, "", {"format", "version", "title", "notes", "system", "drivers", "compensation",
                                              "series", "invert", "grid", "alignment", "realParts", "parts", "plot"});
        DesignSettings design;
        design.title = OptionalText(top, "title", "").value_or("");
        design.notes = OptionalText(top, "notes", "").value_or("");
        ReadSystem(Required(top, "system", ""), design);
        if (const JsonValue* drivers = Find(top, "drivers"))
            ReadDrivers(*drivers, design);
        if (const JsonValue* compensation = Find(top, "compensation"))
            design.compensation = ReadCompensation(*compensation);
        if (const std::optional<std::string> series = OptionalText(top, "series", "")) {
            design.series = analysis::SeriesByName(*series);
            if (!design.series)
                Fail("series", DesignFault::MustBeSeries, "must be E6, E12, E24, E48, E96 or E192");
        }
        if (const JsonValue* invert = Find(top, "invert"))
            design.inversion = ReadInversion(*invert);
        if (const JsonValue* grid = Find(top, "grid"))
            design.grid = ReadGrid(*grid);
        if (const JsonValue* alignment = Find(top, "alignment"))
            design.alignment = ReadAlignment(*alignment);
        if (const JsonValue* realParts = Find(top, "realParts"))
            design.realParts = ReadRealParts(*realParts);
        if (const JsonValue* parts = Find(top, "parts")) {
            if (parts->kind != Kind::Object)
                Fail("parts", DesignFault::MustBeObject, "must be an object");
            for (const auto& [id, value] : parts->members)
                if (!design.parts.emplace(id, Typed(value, Child("parts", id))).second)
                    Fail(Child("parts", id), DesignFault::GivenTwice, "given twice");
        }
        if (const JsonValue* plot = Find(top, "plot"))
            design.plot = ReadPlot(*plot);
        return design;
    }

private:
    using Members = std::map<std::string_view, const JsonValue*>;

    [[noreturn]] void Fail(const std::string& path, DesignFault fault, const std::string& what,
                           const std::string& value = {}) const
    {
        throw DesignContentError(name_ + ": " + path + ": " + what, {fault, path, value});
    }

    static const JsonValue* First(const JsonValue& object, std::string_view key)
    {
        for (const auto& [name, value] : object.members)
            if (name == key)
                return &value;
        return nullptr;
    }

    // An object's members, each one of `keys` and given once.
    Members Object(const JsonValue& value, const std::string& path, std::initializer_list<std::string_view> keys) const
    {
        if (value.kind != Kind::Object)
            Fail(path, DesignFault::MustBeObject, "must be an object");
        Members members;
        for (const auto& [key, member] : value.members) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                Fail(Child(path, key), DesignFault::UnknownField, "unknown field");
            if (!members.emplace(key, &member).second)
                Fail(Child(path, key), DesignFault::GivenTwice, "given twice");
        }
        return members;
    }

    static const JsonValue* Find(const Members& members, std::string_view key)
    {
        const auto found = members.find(key);
        return found == members.end() ? nullptr : found->second;
    }

    const JsonValue& Required(const Members& members, std::string_view key, const std::string& path) const
    {
        const JsonValue* value = Find(members, key);
        if (!value)
            Fail(Child(path, key), DesignFault::Missing, "missing");
        return *value;
    }

    void CheckFormat(const JsonValue* format) const
    {
        if (!format)
            Fail("format", DesignFault::Missing, "missing");
        if (format->kind != Kind::String || format->text != kDesignFormat)
            Fail("format", DesignFault::MustBeFormat, "must be \"" + std::string(kDesignFormat) + "\"");
    }

    void CheckVersion(const JsonValue* version) const
    {
        if (!version)
            Fail("version", DesignFault::Missing, "missing");
        const std::string& text = version->text;
        const bool whole = version->kind == Kind::Number && text.find_first_not_of("-0123456789") == std::string::npos;
        if (!whole)
            Fail("version", DesignFault::MustBeWholeNumber, "must be a whole number");
        if (text == std::to_string(kDesignVersion))
            return;
        if (text.starts_with('-') || text == "0")
            Fail("version", DesignFault::MustBeOneOrMore, "must be 1 or more");
        Fail("version", DesignFault::NewerVersion, text + " is newer than " + std::to_string(kDesignVersion) + ", the newest this program reads", text);
    }

    std::string Text(const JsonValue& value, const std::string& path) const
    {
        if (value.kind != Kind::String)
            Fail(path, DesignFault::MustBeText, "must be a text");
        return value.text;
    }

    std::optional<std::string> OptionalText(const Members& members, std::string_view key, const std::string& path) const
    {
        const JsonValue* value = Find(members, key);
        return value ? std::optional(Text(*value, Child(path, key))) : std::nullopt;
    }

    std::string Typed(const JsonValue& value, const std::string& path) const
    {
        if (value.kind != Kind::Number && value.kind != Kind::String)
            Fail(path, DesignFault::MustBeNumberOrText, "must be a number or a text");
        return detail::SwapSeparator(value.text, separator_);
    }

    std::optional<std::string> OptionalTyped(const Members& members, std::string_view key,
                                             const std::string& path) const
    {
        const JsonValue* value = Find(members, key);
        return value ? std::optional(Typed(*value, Child(path, key))) : std::nullopt;
    }

    void ReadSystem(const JsonValue& value, DesignSettings& design) const
    {
        const Members system = Object(value, "system", {"bands", "woofer", "midrange", "tweeter", "base", "lower",
                                                        "upper", "attenuation"});
        const JsonValue& bands = Required(system, "bands", "system");
        if (bands.kind != Kind::Number || (bands.text != "2" && bands.text != "3"))
            Fail("system.bands", DesignFault::MustBeBands, "must be 2 or 3");
        design.bands = bands.text == "2" ? Bands::TwoWay : Bands::ThreeWay;
        const bool threeWay = design.bands == Bands::ThreeWay;
        // Those the band choice uses are required; the others may stay as typed.
        const auto entry = [&](std::string_view key, bool required) {
            if (required)
                return Typed(Required(system, key, "system"), Child("system", key));
            return OptionalTyped(system, key, "system").value_or("");
        };
        design.woofer = entry("woofer", true);
        design.midrange = entry("midrange", threeWay);
        design.tweeter = entry("tweeter", true);
        design.base = entry("base", !threeWay);
        design.lower = entry("lower", threeWay);
        design.upper = entry("upper", threeWay);
        design.attenuation = OptionalTyped(system, "attenuation", "system");
    }

    void ReadDrivers(const JsonValue& value, DesignSettings& design) const
    {
        const Members drivers = Object(value, "drivers", {kDrivers[0], kDrivers[1], kDrivers[2]});
        for (std::size_t driver = 0; driver < std::size(kDrivers); ++driver) {
            const JsonValue* entry = Find(drivers, kDrivers[driver]);
            if (!entry)
                continue;
            const std::string path = Child("drivers", kDrivers[driver]);
            const Members fields = Object(*entry, path, {"re", "le", "fs", "qms", "qes", "frd", "zma", "offset"});
            DriverSettings& settings = design.drivers[driver].emplace();
            settings.re = OptionalTyped(fields, "re", path);
            settings.le = OptionalTyped(fields, "le", path);
            settings.fs = OptionalTyped(fields, "fs", path);
            settings.qms = OptionalTyped(fields, "qms", path);
            settings.qes = OptionalTyped(fields, "qes", path);
            settings.frd = OptionalText(fields, "frd", path);
            settings.zma = OptionalText(fields, "zma", path);
            settings.offset = OptionalTyped(fields, "offset", path);
        }
    }

    // The names of a list, each one of `names` and listed once.
    std::vector<std::size_t> Choices(const JsonValue& value, const std::string& path,
                                     std::initializer_list<std::string_view> names, const std::string& expected) const
    {
        if (value.kind != Kind::Array)
            Fail(path, DesignFault::MustBeList, "must be a list");
        std::vector<std::size_t> chosen;
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            const std::string name = Text(value.items[i], Item(path, i));
            const auto found = std::find(names.begin(), names.end(), name);
            if (found == names.end())
                Fail(Item(path, i), DesignFault::MustBeName, "must be " + expected);
            const auto index = static_cast<std::size_t>(found - names.begin());
            if (std::find(chosen.begin(), chosen.end(), index) != chosen.end())
                Fail(Item(path, i), DesignFault::GivenTwice, "given twice");
            chosen.push_back(index);
        }
        return chosen;
    }

    analysis::NetworkChoice ReadCompensation(const JsonValue& value) const
    {
        analysis::NetworkChoice choice{false, false};
        for (const std::size_t network : Choices(value, "compensation", {"zobel", "notch"}, "zobel or notch"))
            (network == 0 ? choice.zobel : choice.notch) = true;
        return choice;
    }

    PlotSettings ReadPlot(const JsonValue& value) const
    {
        const Members fields = Object(value, "plot", {"page", "panels"});
        PlotSettings plot;
        if (const std::optional<std::string> page = OptionalText(fields, "page", "plot"))
            plot.page = *page == "all" ? std::nullopt : page;
        if (const JsonValue* panels = Find(fields, "panels")) {
            plot.level = plot.phase = plot.load = plot.groupDelay = plot.step = false;
            bool* const flags[] = {&plot.level, &plot.phase, &plot.load, &plot.groupDelay, &plot.step};
            for (const std::size_t panel : Choices(*panels, "plot.panels", {"level", "phase", "load", "groupDelay", "step"},
                                                   "level, phase, load, groupDelay or step"))
                *flags[panel] = true;
        }
        return plot;
    }

    analysis::Inversion ReadInversion(const JsonValue& value) const
    {
        analysis::Inversion inversion{};
        for (const std::size_t driver :
             Choices(value, "invert", {kDrivers[0], kDrivers[1], kDrivers[2]}, "woofer, midrange or tweeter"))
            inversion.values[driver] = true;
        return inversion;
    }

    GridSettings ReadGrid(const JsonValue& value) const
    {
        const Members fields = Object(value, "grid", {"from", "to", "pointsPerDecade"});
        GridSettings grid;
        grid.from = OptionalTyped(fields, "from", "grid").value_or(grid.from);
        grid.to = OptionalTyped(fields, "to", "grid").value_or(grid.to);
        grid.pointsPerDecade = OptionalTyped(fields, "pointsPerDecade", "grid").value_or(grid.pointsPerDecade);
        return grid;
    }

    AlignmentSettings ReadAlignment(const JsonValue& value) const
    {
        const Members fields = Object(value, "alignment", {"lowpass", "highpass"});
        return {Text(Required(fields, "lowpass", "alignment"), "alignment.lowpass"),
                Text(Required(fields, "highpass", "alignment"), "alignment.highpass")};
    }

    RealPartsSettings ReadRealParts(const JsonValue& value) const
    {
        const std::string path = "realParts";
        const Members fields = Object(value, path, {"wire", "dcr", "power", "voltage", "tolerance", "samples", "seed"});
        RealPartsSettings parts;
        parts.wire = OptionalTyped(fields, "wire", path);
        if (const JsonValue* dcr = Find(fields, "dcr")) {
            const std::string dcrPath = Child(path, "dcr");
            if (dcr->kind != Kind::Object)
                Fail(dcrPath, DesignFault::MustBeObject, "must be an object");
            for (const auto& [cell, ohms] : dcr->members)
                if (!parts.dcr.emplace(cell, Typed(ohms, Child(dcrPath, cell))).second)
                    Fail(Child(dcrPath, cell), DesignFault::GivenTwice, "given twice");
        }
        parts.power = OptionalTyped(fields, "power", path);
        parts.voltage = OptionalTyped(fields, "voltage", path);
        if (const JsonValue* tolerance = Find(fields, "tolerance")) {
            const std::string tolerancePath = Child(path, "tolerance");
            const Members percent = Object(*tolerance, tolerancePath, {"L", "C", "R"});
            parts.toleranceL = OptionalTyped(percent, "L", tolerancePath);
            parts.toleranceC = OptionalTyped(percent, "C", tolerancePath);
            parts.toleranceR = OptionalTyped(percent, "R", tolerancePath);
        }
        parts.samples = OptionalTyped(fields, "samples", path);
        parts.seed = OptionalTyped(fields, "seed", path);
        return parts;
    }

    const std::string& name_;
    char separator_;
};

// At most one byte over the limit, which is enough to know it is over.
std::string ReadAtMostOverLimit(const std::string& path)
{
    const auto fail = [&](int error) {
        throw DesignReadError(path + ": cannot be read: " + std::strerror(error), {DesignFault::Unreadable, {}, {}, 0, 0, error});
    };
    // A FIFO opens at once without a writer, and is refused below like any file
    // that is not a regular one, rather than waited on forever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        fail(errno);
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        close(fd);
        fail(error);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        throw DesignReadError(path + ": is not a regular file", {DesignFault::NotRegularFile});
    }
    std::string content(kMaximumDesignBytes + 1, '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = read(fd, content.data() + done, content.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            fail(error);
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    content.resize(done);
    return content;
}

}  // namespace

DesignSettings ParseDesign(std::string_view content, const std::string& name, char separator)
{
    // The JSON parser converts numbers with strtold, which follows the rounding
    // mode: a number near the limit must not be refused under one mode only.
    FloatingPointScope scope;
    if (content.size() > kMaximumDesignBytes)
        throw DesignContentError(name + ": larger than 1 MiB, which no design is", {DesignFault::TooLarge});
    return Reader(name, separator).Read(detail::ParseJson(content, name));
}

DesignSettings ReadDesign(const std::string& path, char separator)
{
    return ParseDesign(ReadAtMostOverLimit(path), path, separator);
}

}  // namespace crossover::design
