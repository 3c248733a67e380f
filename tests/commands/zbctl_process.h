#pragma once

// Runs zbctl as a process, the way a user runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zb::test {

struct Outcome {
    int status = -1;
    std::vector<std::string> out;  // stdout lines
    std::string err;
};

inline std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs zbctl with the arguments under the given locale.
inline Outcome Zbctl(const std::vector<std::string>& args, const std::string& locale = "C") {
    // one file per process: ctest runs the tests of this program side by side
    const std::string errFile =
        ::testing::TempDir() + "zbctl_err_" + std::to_string(getpid()) + ".txt";
    std::string command = "LC_ALL=" + locale + " " + Quoted(ZBCTL_PATH);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2>" + Quoted(errFile);
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) outcome.out.push_back(line);
    std::ifstream err(errFile);
    outcome.err.assign(std::istreambuf_iterator<char>(err), {});
    std::remove(errFile.c_str());
    return outcome;
}

}  // namespace zb::test
