#pragma once

#include <optional>
#include <string>

// Writes the whole content to path, or leaves path as it was: the content goes to
// a temporary file in the same folder, which replaces path only once it is
// complete. Returns the reason when the file cannot be written.
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& content);
