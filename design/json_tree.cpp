#include "json_tree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <optional>

#include "design_errors.h"

namespace crossover::design::detail {

namespace {

// Numbers are converted to long double only for the parser to check them:
// the tree keeps their literal text, and so takes every number the extended
// arithmetic can, not only those within double's 10^308.
using json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;

// Builds the tree from the parser's events, without recursion.
class TreeBuilder : public nlohmann::json_sax<json> {
public:
    JsonValue root;
    std::string failure;                  // what stopped the parse
    DesignFault fault = DesignFault::NotJson;
    std::optional<std::size_t> stoppedAt;  // characters read, for a syntax error

    bool null() override { return Leaf({JsonValue::Kind::Null, {}, {}, {}}); }
    bool boolean(bool value) override { return Leaf({JsonValue::Kind::Boolean, value ? "true" : "false", {}, {}}); }
    bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& literal) override
    {
        // The parser writes the C locale's decimal point into the literal.
        std::string text = literal;
        for (char& c : text)
            if ((c < '0' || c > '9') && c != '-' && c != '+' && c != 'e' && c != 'E')
                c = '.';
        return Number(std::move(text));
    }
    bool string(string_t& value) override { return Leaf({JsonValue::Kind::String, std::move(value), {}, {}}); }
    bool binary(binary_t&) override  // JSON text has none
    {
        failure = "invalid JSON";
        return false;
    }
    bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
    bool key(string_t& key) override
    {
        key_ = std::move(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override
    {
        stoppedAt = position;
        failure = error.id == 406 ? "number too large" : "invalid JSON";
        fault = error.id == 406 ? DesignFault::JsonNumberTooLarge : DesignFault::NotJson;
        return false;
    }

private:
    bool Number(std::string text) { return Leaf({JsonValue::Kind::Number, std::move(text), {}, {}}); }

    bool Leaf(JsonValue value)
    {
        Add(std::move(value));
        return true;
    }

    // The new value's place; stays valid while it is the innermost open one,
    // since its parent gains no sibling before it closes.
    JsonValue* Add(JsonValue value)
    {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        JsonValue& parent = *open_.back();
        if (parent.kind == JsonValue::Kind::Object) {
            parent.members.push_back({std::move(key_), std::move(value)});
            return &parent.members.back().value;
        }
        parent.items.push_back(std::move(value));
        return &parent.items.back();
    }

    bool Open(JsonValue::Kind kind)
    {
        if (open_.size() >= kMaximumJsonDepth) {
            failure = "values nested more than " + std::to_string(kMaximumJsonDepth) + " deep";
            fault = DesignFault::JsonTooDeep;
            return false;
        }
        open_.push_back(Add({kind, {}, {}, {}}));
        return true;
    }

    bool Close()
    {
        open_.pop_back();
        return true;
    }

    std::vector<JsonValue*> open_;
    std::string key_;
};

// Line and column, from 1, of the character the parser stopped at.
std::pair<std::size_t, std::size_t> PlaceOf(std::string_view content, std::size_t charactersRead)
{
    const std::size_t at = std::min(charactersRead > 0 ? charactersRead - 1 : 0, content.size());
    const std::string_view before = content.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return {line, at - lineStart + 1};
}

std::string Place(std::string_view content, std::size_t charactersRead)
{
    const auto [line, column] = PlaceOf(content, charactersRead);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void Print(const JsonValue& value, const std::string& path, int depth, std::string& out);

void PrintString(const std::string& text, const std::string& path, std::string& out)
{
    try {
        out += json(text).dump();
    } catch (const json::type_error&) {
        throw DesignWriteError((path.empty() ? "" : path + ": ") + "not UTF-8 text");
    }
}

bool Scalar(const JsonValue& value)
{
    return value.kind != JsonValue::Kind::Object && value.kind != JsonValue::Kind::Array;
}

void Indent(int depth, std::string& out) { out.append(2 * static_cast<std::size_t>(depth), ' '); }

void PrintObject(const JsonValue& value, const std::string& path, int depth, std::string& out)
{
    if (value.members.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < value.members.size(); ++i) {
        const auto& [key, member] = value.members[i];
        const std::string memberPath = path.empty() ? key : path + "." + key;
        Indent(depth + 1, out);
        PrintString(key, memberPath, out);
        out += ": ";
        Print(member, memberPath, depth + 1, out);
        out += i + 1 < value.members.size() ? ",\n" : "\n";
    }
    Indent(depth, out);
    out += '}';
}

void PrintArray(const JsonValue& value, const std::string& path, int depth, std::string& out)
{
    const bool oneLine = std::all_of(value.items.begin(), value.items.end(), Scalar);
    out += oneLine || value.items.empty() ? "[" : "[\n";
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (!oneLine)
            Indent(depth + 1, out);
        Print(value.items[i], path + "[" + std::to_string(i) + "]", depth + 1, out);
        if (i + 1 < value.items.size())
            out += oneLine ? ", " : ",\n";
        else if (!oneLine)
            out += '\n';
    }
    if (!oneLine && !value.items.empty())
        Indent(depth, out);
    out += ']';
}

void Print(const JsonValue& value, const std::string& path, int depth, std::string& out)
{
    switch (value.kind) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Boolean:
    case JsonValue::Kind::Number: out += value.text; break;
    case JsonValue::Kind::String: PrintString(value.text, path, out); break;
    case JsonValue::Kind::Object: PrintObject(value, path, depth, out); break;
    case JsonValue::Kind::Array: PrintArray(value, path, depth, out); break;
    }
}

}  // namespace

JsonValue ParseJson(std::string_view content, const std::string& name)
{
    TreeBuilder builder;
    if (!json::sax_parse(content.begin(), content.end(), &builder)) {
        if (builder.stoppedAt) {
            const auto [line, column] = PlaceOf(content, *builder.stoppedAt);
            throw DesignContentError(name + ": " + Place(content, *builder.stoppedAt) + ": " + builder.failure,
                                     {builder.fault, {}, {}, line, column});
        }
        throw DesignContentError(name + ": " + builder.failure, {builder.fault});
    }
    return std::move(builder.root);
}

std::string PrintJson(const JsonValue& value)
{
    std::string out;
    Print(value, "", 0, out);
    out += '\n';
    return out;
}

}  // namespace crossover::design::detail
