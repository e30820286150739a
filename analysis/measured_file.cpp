#include "measured_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <optional>

#include "floating_point_scope.h"

namespace crossover::analysis {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A field as an error names it: printable, and short enough for one line.
std::string Quoted(std::string_view field)
{
    constexpr std::size_t kShown = 24;
    std::string out = "\"";
    for (const char c : field.substr(0, kShown))
        out += c >= ' ' && c <= '~' ? c : '?';
    if (field.size() > kShown)
        out += "...";
    return out + "\"";
}

// What a line holds once comments and blank lines are out of the way.
struct Row {
    std::vector<std::string_view> fields;
    bool decimalComma = false;
    bool emptyField = false;  // two separators with nothing between, or one at either end
};

// A semicolon or a comma separates fields where the line has one; otherwise runs
// of blanks do. A comma separates unless the blanks already split the line and
// every comma sits inside a field, where it can only be a decimal comma.
void Split(std::string_view line, Row& row)
{
    row.fields.clear();
    row.emptyField = false;
    const bool semicolon = line.find(';') != std::string_view::npos;
    bool commaSeparates = false;
    if (!semicolon && line.find(',') != std::string_view::npos) {
        std::size_t tokens = 0;
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && Blank(line[i]))
                ++i;
            if (i == line.size())
                break;
            const std::size_t start = i;
            while (i < line.size() && !Blank(line[i]))
                ++i;
            ++tokens;
            if (line[start] == ',' || line[i - 1] == ',')
                commaSeparates = true;
        }
        commaSeparates = commaSeparates || tokens == 1;
    }
    const char separator = semicolon ? ';' : commaSeparates ? ',' : '\0';
    row.decimalComma = !commaSeparates;

    std::size_t i = 0;
    while (i < line.size() && Blank(line[i]))
        ++i;
    bool expectField = separator != '\0' && i < line.size() && line[i] == separator;
    while (i < line.size()) {
        if (line[i] == separator) {
            if (expectField)
                row.emptyField = true;
            expectField = true;
            ++i;
        } else {
            const std::size_t start = i;
            while (i < line.size() && !Blank(line[i]) && line[i] != separator)
                ++i;
            row.fields.push_back(line.substr(start, i - start));
            expectField = false;
        }
        while (i < line.size() && Blank(line[i]))
            ++i;
    }
    if (expectField)
        row.emptyField = true;
}

enum class Parse { Number, OutOfRange, NotFinite, NotANumber };

// Clinger's fast path: up to 19 significant digits are exact in the 64-bit
// significand, and so is every power of ten to 10^27, so one multiplication or
// division, rounded to nearest, gives the nearest extended value. Measured
// values nearly always take it; the rest go to std::from_chars.
bool FastDecimal(std::string_view field, long double& value)
{
    static constexpr long double kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                              1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                              1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    std::size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    i += negative;
    std::uint64_t mantissa = 0;
    int digits = 0, exponent = 0;
    bool any = false, point = false;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!Digit(c))
            break;
        any = true;
        if (mantissa == 0 && c == '0') {
            exponent -= point;
            continue;
        }
        if (++digits > 19)
            return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        exponent -= point;
    }
    if (!any)
        return false;
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        ++i;
        const bool below = i < field.size() && field[i] == '-';
        i += i < field.size() && (field[i] == '-' || field[i] == '+');
        int power = 0;
        bool powerDigits = false;
        for (; i < field.size() && Digit(field[i]) && power < 1000; ++i, powerDigits = true)
            power = power * 10 + (field[i] - '0');
        if (!powerDigits)
            return false;
        exponent += below ? -power : power;
    }
    if (i != field.size())
        return false;
    if (mantissa == 0) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    if (exponent < -27 || exponent > 27)
        return false;
    const long double digitsValue = static_cast<long double>(mantissa);
    const long double magnitude = exponent < 0 ? digitsValue / kPowers[-exponent] : digitsValue * kPowers[exponent];
    value = negative ? -magnitude : magnitude;
    return true;
}

// std::from_chars reads the C locale's syntax whatever the program's locale.
Parse ParseNumber(std::string_view field, bool decimalComma, long double& value)
{
    if (field.size() > 1 && field[0] == '+' && (Digit(field[1]) || field[1] == '.' || field[1] == ','))
        field.remove_prefix(1);
    char buffer[64];
    if (decimalComma && field.find(',') != std::string_view::npos) {
        if (field.size() > sizeof buffer)
            return Parse::NotANumber;
        for (std::size_t i = 0; i < field.size(); ++i)
            buffer[i] = field[i] == ',' ? '.' : field[i];
        field = std::string_view(buffer, field.size());
    } else if (field.find(',') != std::string_view::npos) {
        return Parse::NotANumber;
    }
    if (FastDecimal(field, value))
        return Parse::Number;
    // This library's extended from_chars hands some inputs ("nan") to strtold,
    // which reads on to a terminating NUL: the field is copied to end in one.
    const std::string terminated(field);
    const char* const end = terminated.data() + terminated.size();
    const std::from_chars_result read = std::from_chars(terminated.data(), end, value);
    if (read.ptr != end)
        return Parse::NotANumber;
    if (read.ec == std::errc::result_out_of_range)
        return Parse::OutOfRange;
    if (read.ec != std::errc())
        return Parse::NotANumber;
    return std::isfinite(value) ? Parse::Number : Parse::NotFinite;
}

bool CommentOrBlank(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && Blank(line[i]))
        ++i;
    return i == line.size() || line[i] == '*' || line[i] == '#' || line[i] == ';' || line[i] == '\'';
}

class Parser {
public:
    Parser(MeasurementKind kind, const std::string& name, std::size_t lines) : name_(name), lines_(lines)
    {
        result_.kind = kind;
    }

    void Line(std::string_view line, std::size_t number)
    {
        // UTF-16 text starts with its byte order mark and holds a zero byte in
        // every ASCII character: read as ASCII its numbers would fall apart.
        if (number == 1
            && (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF") || line.find('\0') != std::string_view::npos))
            Fail(0, {MeasurementFault::Utf16});
        if (CommentOrBlank(line))
            return;
        Split(line, row_);
        const bool started = !result_.hertz.empty();
        // Text before the first row of numbers is the header, and a row needs at
        // least a frequency and a magnitude.
        if (!started && row_.fields.size() < 2) {
            Skipped(number, {});
            return;
        }
        values_.clear();
        for (const std::string_view field : row_.fields) {
            long double value = 0;
            const Parse parse = ParseNumber(field, row_.decimalComma, value);
            if (parse == Parse::NotANumber) {
                if (!started) {
                    Skipped(number, values_.empty() ? std::string_view() : field);
                    return;
                }
                Fail(number, {MeasurementFault::NotANumber, std::string(field)});
            }
            values_.push_back(value);
            faults_.resize(values_.size());
            faults_.back() = parse;
        }
        for (std::size_t i = 0; i < values_.size(); ++i) {
            if (faults_[i] == Parse::OutOfRange)
                Fail(number, {MeasurementFault::OutOfRange, std::string(row_.fields[i])});
            if (faults_[i] == Parse::NotFinite)
                Fail(number, {MeasurementFault::NotFinite, std::string(row_.fields[i])});
        }
        if (row_.emptyField)
            Fail(number, {MeasurementFault::EmptyField});
        Check(number);
        if (!started) {
            firstLine_ = number;
            // Room for every line left, so that the rows are never copied as they grow.
            const std::size_t rows = lines_ >= number ? lines_ - number + 1 : 0;
            result_.hertz.reserve(rows);
            result_.magnitude.reserve(rows);
            if (values_.size() == 3)
                result_.phaseDeg.reserve(rows);
        }
        result_.hertz.push_back(values_[0]);
        result_.magnitude.push_back(values_[1]);
        if (values_.size() == 3)
            result_.phaseDeg.push_back(values_[2]);
        previousLine_ = number;
    }

    Measurement Finish(std::size_t lines)
    {
        if (result_.hertz.empty() && clueLine_ != 0)
            Fail(clueLine_, {MeasurementFault::UnitAfterNumber, std::string(clue_)});
        if (result_.hertz.empty())
            Fail(0, {MeasurementFault::NoRows});
        if (result_.hertz.size() < 2)
            Fail(lines, {MeasurementFault::OneRow});
        return std::move(result_);
    }

private:
    // A line before the first row, kept as the header: what it holds says why
    // a file without rows has none. `notNumber` is the field that is no number
    // after one that is, as in a row ending in its unit.
    void Skipped(std::size_t number, std::string_view notNumber)
    {
        if (clueLine_ == 0 && !notNumber.empty()) {
            clueLine_ = number;
            clue_ = notNumber;
        }
    }

    [[noreturn]] void Fail(std::size_t line, MeasurementProblem problem) const
    {
        throw EMeasurementFile(name_, line, std::move(problem));
    }

    void Check(std::size_t number) const
    {
        const bool pressure = result_.kind == MeasurementKind::Pressure;
        const std::size_t count = values_.size();
        if (result_.hertz.empty()) {
            if (pressure && count > 3)
                Fail(number, {MeasurementFault::PressureColumns, {}, count});
            if (!pressure && count != 3)
                Fail(number, {MeasurementFault::ImpedanceColumns, {}, count});
        } else if (count != (result_.HasPhase() ? 3u : 2u)) {
            Fail(number, {MeasurementFault::ColumnsDiffer, {}, count, firstLine_, result_.HasPhase() ? 3u : 2u});
        }
        if (!(values_[0] > 0))
            Fail(number, {MeasurementFault::FrequencyNotPositive, std::string(row_.fields[0])});
        if (!result_.hertz.empty() && !(values_[0] > result_.hertz.back()))
            Fail(number, {MeasurementFault::FrequencyNotRising, std::string(row_.fields[0]), 0, previousLine_});
        if (!pressure && !(values_[1] > 0))
            Fail(number, {MeasurementFault::ImpedanceNotPositive, std::string(row_.fields[1])});
    }

    const std::string& name_;
    std::size_t lines_;  // at most
    Measurement result_;
    Row row_;
    std::vector<long double> values_;
    std::vector<Parse> faults_;
    std::size_t firstLine_ = 0;
    std::size_t previousLine_ = 0;
    std::size_t clueLine_ = 0;  // the first header line with a number and then none
    std::string clue_;
};

// Hands a parser the lines of a text that may arrive in pieces. A line ends at
// LF, CR LF or a lone CR.
class Lines {
public:
    explicit Lines(Parser& parser) : parser_(parser) {}

    // Every whole line of `text`, and with `last` the rest as one; returns how
    // much of `text` was used, the rest being the start of a line to come.
    std::size_t Feed(std::string_view text, bool last)
    {
        std::size_t start = 0;
        if (first_) {
            if (!last && text.size() < 3)
                return 0;
            if (text.starts_with("\xEF\xBB\xBF"))
                start = 3;
            first_ = false;
        }
        while (start < text.size()) {
            // The line feed by memchr, then a carriage return only within its line:
            // far fewer instructions than testing every character for both.
            const char* const from = text.data() + start;
            const void* const feed = std::memchr(from, '\n', text.size() - start);
            std::size_t end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) : text.size();
            if (const void* const ret = std::memchr(from, '\r', end - start))
                end = static_cast<std::size_t>(static_cast<const char*>(ret) - text.data());
            // A line not yet ended, or a CR whose LF may come with the next piece.
            if (!last && (end == text.size() || (text[end] == '\r' && end + 1 == text.size())))
                break;
            parser_.Line(text.substr(start, end - start), ++number_);
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
                ++end;
            start = end + 1;
        }
        return std::min(start, text.size());
    }

    std::size_t Number() const { return number_; }

private:
    Parser& parser_;
    std::size_t number_ = 0;
    bool first_ = true;
};

// Fills `data` unless the file ends first; what it read.
template <typename Unreadable>
std::size_t ReadUpTo(int fd, char* data, std::size_t size, const Unreadable& unreadable)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw unreadable(errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// The problem in crossover-calc's words.
std::string ProblemText(const MeasurementProblem& p)
{
    const std::string field = Quoted(p.field);
    switch (p.fault) {
    case MeasurementFault::Unreadable: return "cannot be read: " + std::string(std::strerror(p.error));
    case MeasurementFault::NotRegularFile: return "is not a regular file";
    case MeasurementFault::TooLarge: return "is larger than 16 MiB";
    case MeasurementFault::Utf16: return "is UTF-16 text, or holds zero bytes; ASCII or UTF-8 text is read";
    case MeasurementFault::NotANumber: return field + " is not a number";
    case MeasurementFault::OutOfRange: return field + " is out of range";
    case MeasurementFault::NotFinite: return field + " is not a finite number";
    case MeasurementFault::EmptyField: return "a field is empty";
    case MeasurementFault::UnitAfterNumber: return "has no rows of numbers: " + field + " after a number is not a number";
    case MeasurementFault::NoRows: return "has no rows of numbers";
    case MeasurementFault::OneRow: return "has only one row of numbers; at least two are needed";
    case MeasurementFault::PressureColumns:
        return "has " + std::to_string(p.count)
               + " numbers where a pressure file has frequency, level and phase (optional)";
    case MeasurementFault::ImpedanceColumns:
        return "has " + std::to_string(p.count) + " numbers where an impedance file has frequency, magnitude and phase";
    case MeasurementFault::ColumnsDiffer:
        return "has " + std::to_string(p.count) + " numbers where line " + std::to_string(p.otherLine) + " has "
               + std::to_string(p.otherCount);
    case MeasurementFault::FrequencyNotPositive: return "the frequency " + field + " is not above 0";
    case MeasurementFault::FrequencyNotRising:
        return "the frequency " + field + " does not rise above line " + std::to_string(p.otherLine) + "'s";
    case MeasurementFault::ImpedanceNotPositive: return "the impedance " + field + " is not above 0";
    }
    return {};
}

}  // namespace

EMeasurementFile::EMeasurementFile(std::string file, std::size_t line, MeasurementProblem problem)
    : Exception(file + (line ? ":" + std::to_string(line) : std::string()) + ": " + ProblemText(problem)),
      file_(std::move(file)),
      line_(line),
      problem_(std::move(problem)),
      problemText_(ProblemText(problem_)),
      unreadable_(problem_.fault == MeasurementFault::Unreadable || problem_.fault == MeasurementFault::NotRegularFile)
{
}

Measurement ParseMeasurement(std::string_view text, MeasurementKind kind, const std::string& name)
{
    const FloatingPointScope scope;
    if (text.size() > kMeasurementFileLimit)
        throw EMeasurementFile(name, 0, {MeasurementFault::TooLarge});
    Parser parser(kind, name, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    Lines lines(parser);
    lines.Feed(text, true);
    return parser.Finish(lines.Number());
}

Measurement ReadMeasurement(const std::filesystem::path& file, MeasurementKind kind)
{
    const FloatingPointScope scope;
    const std::string name = file.string();
    const auto unreadable = [&name](int error) {
        return EMeasurementFile(name, 0, {MeasurementFault::Unreadable, {}, 0, 0, 0, error});
    };
    // A FIFO opens at once without a writer, and is refused below like any file
    // that is not a regular one, rather than waited on forever.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw unreadable(errno);
    const struct Closing {
        int fd;
        ~Closing() { close(fd); }
    } closing{fd};
    struct stat status {};
    if (fstat(fd, &status) != 0)
        throw unreadable(errno);
    if (S_ISDIR(status.st_mode))
        throw unreadable(EISDIR);
    if (!S_ISREG(status.st_mode))
        throw EMeasurementFile(name, 0, {MeasurementFault::NotRegularFile});
    const std::uintmax_t size = static_cast<std::uintmax_t>(status.st_size);
    if (size > kMeasurementFileLimit)
        throw EMeasurementFile(name, 0, {MeasurementFault::TooLarge});
    // Parsed piece by piece, so that one small buffer serves the whole file:
    // a buffer the size of the file costs more in fresh pages than its parsing.
    // A file of any kind stops being read one piece past the limit.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string buffer(kPiece, '\0');
    std::size_t have = 0, total = 0;
    std::optional<Parser> parser;
    std::optional<Lines> lines;
    for (;;) {
        // A line longer than the buffer.
        if (have == buffer.size())
            buffer.resize(2 * buffer.size());
        const std::size_t wanted = buffer.size() - have;
        const std::size_t got = ReadUpTo(fd, buffer.data() + have, wanted, unreadable);
        have += got;
        total += got;
        if (total > kMeasurementFileLimit)
            throw EMeasurementFile(name, 0, {MeasurementFault::TooLarge});
        const bool last = got < wanted;
        if (!parser) {
            // Room for the rows from the lines of the first piece, scaled to the
            // whole file, so that they are seldom copied as they grow.
            const std::size_t feeds = static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + have, '\n'));
            const std::size_t estimate =
                last || have == 0 ? feeds : static_cast<std::size_t>(feeds * (size / static_cast<long double>(have)));
            parser.emplace(kind, name, estimate + 1);
            lines.emplace(*parser);
        }
        const std::size_t used = lines->Feed(std::string_view(buffer.data(), have), last);
        if (last)
            break;
        std::memmove(buffer.data(), buffer.data() + used, have - used);
        have -= used;
    }
    return parser->Finish(lines->Number());
}

}  // namespace crossover::analysis
