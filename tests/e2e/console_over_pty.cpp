#include "tests/e2e/console_over_pty.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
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

void ConsoleOverLine::ExpectRecoveryFrom(sim::SimRunner& sim, sim::FaultKind kind) {
    sim.Post([kind](sim::SimDecoder& d, sim::FaultInjector& faults, std::int64_t now) {
        faults.ForceNext(kind);
        return d.Burst(now, 4);
    });
    ASSERT_TRUE(TickUntil([&] {
        auto numbers = Progressives(Journal());
        return std::find(numbers.begin(), numbers.end(), 4) != numbers.end();
    }));
    TickFor(200);
    std::vector<long> numbers = Progressives(Journal());
    EXPECT_EQ(std::set<long>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    const bool damagedIsLost = kind == sim::FaultKind::Noise || kind == sim::FaultKind::DroppedByte;
    if (!damagedIsLost) {
        EXPECT_EQ(numbers, (std::vector<long>{1, 2, 3, 4}));
    }
    std::size_t ko = 0;
    for (const std::string& line : Decoded(80)) ko += line.find("CS=  KO") != std::string::npos;
    EXPECT_EQ(ko, kind == sim::FaultKind::BadChecksum ? 1u : 0u);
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
