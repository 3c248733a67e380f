// zbctl frame and zbctl report give what the console sends and reports for the same answers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/catalogue.h"
#include "tests/commands/bench.h"
#include "tests/commands/zbctl_process.h"

namespace zb {
namespace {

using test::Bench;
using test::Hex;
using test::Outcome;
using test::Zbctl;

const char* const kAt = "2026-12-11T18:44:25";  // the fake clock's time as well

struct Case {
    int command;
    std::vector<std::string> answers;  // field texts for 98
    int decoder = 1;
};

// What the console sends and reports for the case (numbers read as the C locale reads them).
Bench Console(const Case& c, const NumberFormat& numbers = {".", ","}) {
    Bench b;
    b.console.numbers = numbers;
    b.console.state.IdDecoder = std::string(1, static_cast<char>(c.decoder));
    if (ReadsSetupFields(c.command)) {
        const Ctl fields[] = {Ctl::SetUpH_4byte, Ctl::SetUpH_1byte_04, Ctl::SetUpH_1byte_03,
                              Ctl::SetUpH_1byte_02, Ctl::SetUpH_1byte_01};
        for (std::size_t i = 0; i < 5; ++i)
            b.view.texts[fields[i]] = i < c.answers.size() ? c.answers[i] : "0";
    } else {
        b.op.answers.assign(c.answers.begin(), c.answers.end());
    }
    ComandoClick(b.console, c.command);
    return b;
}

std::vector<std::string> Args(const std::string& sub, const Case& c) {
    std::vector<std::string> args = {
        sub, "--at", kAt, "--decoder", std::to_string(c.decoder), std::to_string(c.command)};
    args.insert(args.end(), c.answers.begin(), c.answers.end());
    return args;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int command : CommandIndexes()) {
        if (SendsNoFrame(command) || ReadsSetupFields(command)) continue;
        std::vector<std::string> defaults;
        for (const PromptEntry& p : CommandPrompts(command)) defaults.push_back(p.defaultAnswer);
        cases.push_back({command, defaults});
        cases.push_back({command, defaults, 7});
    }
    const std::vector<Case> more = {
        {4, {""}},
        {4, {"5100", "0", "65535.9"}},
        {4, {"1500", "70000", "65535", "200"}},
        {6, {"0", "251", "abc", "12abc"}},
        {6, {"2.5"}, 9},
        {10, {"7", "3", "2"}},
        {10, {"4294967295", "-1", "65535", "300"}},
        {13, {"2.5"}},
        {13, {"255.5", "3.5"}},
        {16, {"0", "", "2"}},
        {18, {"1000", "3000", "1", ""}},
        {19, {""}},
        {53, {"", "3"}},
        {53, {"7", "1", ""}},
        {98, {}},
        {98, {"305419896"}},
        {98, {"0", "1", "2", "3", "4"}},
        {98, {"00", "0", "9"}},
        {98, {"4294967295", "1"}},
        {98, {"0", "2.5", "3.5"}, 4},
        {99, {"50"}},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

TEST(ZbctlAgreementTest, FramesMatchTheConsoleForEveryCommand) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(::testing::PrintToString(Args("frame", c)));
        Bench console = Console(c);
        std::vector<std::string> expected;
        for (const std::string& frame : console.port.written) expected.push_back(Hex(frame));
        ASSERT_FALSE(expected.empty());
        Outcome zbctl = Zbctl(Args("frame", c));
        EXPECT_EQ(zbctl.status, 0) << zbctl.err;
        EXPECT_EQ(zbctl.out, expected);
    }
}

TEST(ZbctlAgreementTest, ReportsMatchTheConsole) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(::testing::PrintToString(Args("report", c)));
        Bench console = Console(c);
        if (console.port.written.size() > 1) continue;  // the batch: TheBatchReportsEveryFrame
        Outcome zbctl = Zbctl(Args("report", c));
        EXPECT_EQ(zbctl.status, 0) << zbctl.err;
        EXPECT_EQ(zbctl.out, console.view.Lines(Ctl::txtDatiInviati));
    }
}

TEST(ZbctlAgreementTest, TheBatchReportsEveryFrame) {
    // the console's report after each frame: the batch lets events run after frames 1 to 7
    Bench b;
    std::vector<std::string> reports;
    auto keep = [&] {
        auto lines = b.view.Lines(Ctl::txtDatiInviati);
        reports.insert(reports.end(), lines.begin(), lines.end());
    };
    b.pacer.onEvents = keep;
    ComandoClick(b.console, 100);
    keep();
    Outcome zbctl = Zbctl(Args("report", Case{100, {}}));
    EXPECT_EQ(zbctl.status, 0);
    EXPECT_EQ(zbctl.out, reports);
    EXPECT_EQ(std::count(zbctl.out.begin(), zbctl.out.end(), "CheckSum valore assoluto=(4)"), 1);
}

TEST(ZbctlAgreementTest, CommandsThatSendNoFrameOrWantMoreAnswersExitWith2) {
    Outcome dtr = Zbctl({"frame", "23"});
    EXPECT_EQ(dtr.status, 2);
    EXPECT_THAT(dtr.err, ::testing::HasSubstr("sends no frame"));
    EXPECT_TRUE(dtr.out.empty());

    const std::vector<std::pair<std::vector<std::string>, std::string>> wanting = {
        {{"frame", "6"}, "Inserire il nuovo numero del decoder"},
        {{"frame", "16", "0"}, "Inserire flag se memorizzare"},
        {{"frame", "4", "70000"}, "Inserire la frequenza"},
        {{"frame", "53", "7"}, "Inserire impostazione switch"},
        {{"report", "13", "abc"}, "Inserire il numero delle rindondanze"},
    };
    for (const auto& [args, prompt] : wanting) {
        Outcome o = Zbctl(args);
        EXPECT_EQ(o.status, 2) << args[1];
        EXPECT_THAT(o.err, ::testing::HasSubstr(prompt));
        EXPECT_TRUE(o.out.empty());
    }
}

}  // namespace
}  // namespace zb
