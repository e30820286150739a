#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A response CSV written with '.' as its decimal separator, read back as
// columns by header name. The design's "#" lines before the header are
// skipped; an empty field, a value that could not be computed, is NaN.
class ResponseCsv {
public:
    explicit ResponseCsv(const std::string& path)
    {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line) && line.starts_with("#")) {
        }
        names_ = Fields(line);
        while (std::getline(in, line)) {
            const std::vector<std::string> fields = Fields(line);
            for (std::size_t c = 0; c < names_.size(); ++c) {
                const std::string field = c < fields.size() ? fields[c] : std::string();
                columns_[names_[c]].push_back(field.empty() ? NAN : std::strtold(field.c_str(), nullptr));
            }
            ++rows_;
        }
    }

    const std::vector<std::string>& Names() const { return names_; }
    std::size_t Rows() const { return rows_; }
    bool Has(const std::string& name) const { return columns_.contains(name); }

    // The column's values down the rows; a test failure, and no values, when there is none.
    const std::vector<long double>& operator[](const std::string& name) const
    {
        static const std::vector<long double> none;
        const auto found = columns_.find(name);
        if (found != columns_.end())
            return found->second;
        ADD_FAILURE() << "the CSV has no column " << name;
        return none;
    }

private:
    static std::vector<std::string> Fields(std::string line)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            out.push_back(line.substr(start, comma - start));
        out.push_back(line.substr(start));
        return out;
    }

    std::vector<std::string> names_;
    std::map<std::string, std::vector<long double>> columns_;
    std::size_t rows_ = 0;
};
