#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "design_errors.h"
#include "design_settings.h"

namespace crossover::design {

inline constexpr std::string_view kDesignFormat = "crossover-design";
inline constexpr int kDesignVersion = 1;
// A design is a few kilobytes; anything near this is not one.
inline constexpr std::size_t kMaximumDesignBytes = 1 << 20;

// The texts come with `separator` as their decimal separator, whatever the
// separator of the one who saved the design. Throws DesignReadError when the
// file cannot be read and DesignContentError when it holds no valid design.
DesignSettings ReadDesign(const std::string& path, char separator);

// The same for content already in memory; `name` stands for the file in messages.
DesignSettings ParseDesign(std::string_view content, const std::string& name, char separator);

// The file's text: pretty JSON, the same bytes for the same design, whatever
// separator its texts are typed with. Throws DesignWriteError for a text that
// is not UTF-8.
std::string DesignJson(const DesignSettings& design, char separator);

// Writes DesignJson to path atomically: the file is either the whole new design
// or what it was before. Throws DesignWriteError.
void SaveDesign(const std::string& path, const DesignSettings& design, char separator);

}  // namespace crossover::design
