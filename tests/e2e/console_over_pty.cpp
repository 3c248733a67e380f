#include "tests/e2e/console_over_pty.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zb::e2e {

std::vector<std::string> ConsoleOverLine::LogLines() {
    std::ifstream file(console_.logPath, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    std::string text = all.str();
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<long> Progressives(const std::vector<std::string>& journal) {
    std::vector<long> numbers;
    for (const std::string& line : journal) {
        for (const char* label : {" Prg=(", " Progr=("}) {
            std::size_t at = line.find(label);
            if (at != std::string::npos)
                numbers.push_back(
                    std::strtol(line.c_str() + at + std::string(label).size(), nullptr, 10));
        }
    }
    return numbers;
}

}  // namespace zb::e2e
