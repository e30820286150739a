#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace crossover {

// The root of every error the program raises; carries the text the user sees.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a number; always answered with a notice, never shown itself.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The text the error box shows for a message: a full stop is added unless the
// message is empty or already ends in a character at or below the full stop
// (the program's own messages end in "!" and stay as they are).
std::string ErrorBoxText(std::string_view message);

}  // namespace crossover
