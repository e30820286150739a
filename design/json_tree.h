#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace crossover::design::detail {

struct JsonMember;

// A JSON value that keeps what a DOM would lose: a number's literal text, and
// an object's members in file order with any key given twice.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Object, Array };
    Kind kind = Kind::Null;
    std::string text;  // a number's literal with '.' as its decimal point, a string's value, "true" or "false"
    std::vector<JsonMember> members;
    std::vector<JsonValue> items;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// Deeper than any design nests; a limit keeps a hostile file from exhausting the stack.
inline constexpr int kMaximumJsonDepth = 16;

// Throws DesignContentError naming `name` and the line and column of a syntax error.
JsonValue ParseJson(std::string_view content, const std::string& name);

// Pretty JSON, two spaces a level; an array of scalars stays on one line.
// Throws DesignWriteError naming the field of a string that is not UTF-8.
std::string PrintJson(const JsonValue& value);

}  // namespace crossover::design::detail
