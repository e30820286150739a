#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct Outcome {
    int status;          // the exit status, or -1 when the command did not exit
    std::string output;  // what the command wrote to standard output
};

// Runs a shell command line; a command that wants its standard error read
// redirects it itself ("2>&1").
inline Outcome RunCommand(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer;
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
