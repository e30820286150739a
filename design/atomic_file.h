#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// Writes the whole content to path, or leaves path as it was: the content goes to
// a temporary file in the same folder, which replaces path only once it is
// complete. A symbolic link is followed, and the file it names replaced in that
// file's folder; a device or a FIFO is written directly, never replaced, and a
// FIFO that no process reads is refused. Returns the reason when the file
// cannot be written; a writer that throws leaves no temporary file either.
//
// While the temporary file exists, SIGINT, SIGTERM, SIGHUP and SIGXFSZ remove it
// before they end the process as they would have; a signal the process ignores
// stays ignored, and its write then fails like any other.
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& content);

// The same with the content written by `write` into a stream on the temporary
// file, a buffer at a time, so that no copy of the whole text is ever held.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(std::ostream&)>& write);
