// Numbers the operator types give the same bytes in every locale: through the console's handlers
// with the process really in the locale (the C library switched as the Qt application object
// switches it, the separators taken from QLocale as the console takes them), and through zbctl
// run as a process under LC_ALL. The cases with a fraction give other bytes when the fraction is
// cut at the C library's decimal point instead of being read; "1.500" checks the group separator.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>

#include <iterator>
#include <sstream>

#include "commands/hardware_setup.h"
#include "serial/qt_platform.h"
#include "tests/commands/bench.h"
#include "tests/commands/zbctl_process.h"
#include "tests/support/locales.h"
#include "ui/logic/auto_test.h"
#include "ui/logic/startup.h"

namespace zb {
namespace {

using test::Bench;
using test::TestLocale;

// Where the operator types.
enum class Place {
    Prompt,          // the command's prompts
    SetupFields,     // the five set-up fields (SetUpH_4byte, then 04 to 01), then command 98
    StartUp,         // the decoder number at start-up
    DtrPulses,       // count, starting pause, increment
    AutoTestCycles,  // Cicli, one query ticked
    AutoTestPause,   // Pausa, one query ticked, one cycle
};

struct Row {
    Place place;
    int command;                     // of a prompt
    std::vector<std::string> typed;  // numbers read as whole texts are written the Italian way
    // The parameter bytes sent, after "refused, " for each refusal box; "red": a set-up field
    // refused; "cycles N" and "pauses ...": what the automatic test and the DTR pulses did.
    std::string outcome;
};

void PrintTo(const Row& row, std::ostream* os) {
    const char* const places[] = {"prompt", "set-up fields", "start-up", "DTR", "Cicli", "Pausa"};
    *os << places[static_cast<int>(row.place)] << " ";
    if (row.place == Place::Prompt) *os << row.command << " ";
    *os << ::testing::PrintToString(row.typed);
}

// clang-format off
const Row kRows[] = {
    {Place::Prompt, 13, {"2,7"}, "03"},
    {Place::Prompt, 13, {"3,5"}, "04"},
    {Place::Prompt, 13, {"255,4"}, "FF"},
    {Place::Prompt, 13, {"255,5", "3"}, "refused, 03"},
    {Place::Prompt, 13, {"255,6", "3"}, "refused, 03"},
    {Place::Prompt, 51, {"127,5"}, "80"},
    {Place::Prompt, 4, {"1,5E3", "200", "200"}, "05 DC 00 C8 00 C8"},
    {Place::Prompt, 4, {"1.500", "2,9", "0"}, "05 DC 00 02 00 00"},
    {Place::Prompt, 18, {"0", "100", "173,5", "1,5"}, "00 00 00 64 AE 02"},
    {Place::Prompt, 6, {"2.7"}, "03"},
    {Place::Prompt, 6, {"250.4", "7"}, "07"},
    {Place::Prompt, 6, {"0.3"}, "00"},
    {Place::SetupFields, 98, {"0", "2,7", "3,5", "0", "0"}, "03 04 00 00"},
    {Place::SetupFields, 98, {"1,5E3"}, "00 00 05 DC"},
    {Place::SetupFields, 98, {"1.500,5"}, "00 00 05 DC"},
    {Place::SetupFields, 98, {"0", "255,4"}, "red"},
    {Place::SetupFields, 98, {"0", "0", "-0,5"}, "red"},
    {Place::StartUp, 0, {"2.7"}, "03"},
    {Place::StartUp, 0, {"250.4", "7"}, "07"},
    {Place::StartUp, 0, {"0.3"}, "00"},
    {Place::DtrPulses, 23, {"2", "1990.6", "0"}, "pauses 1991 1991"},
    {Place::AutoTestCycles, 0, {"1,5E1"}, "cycles 15"},
    {Place::AutoTestPause, 0, {"100.6"}, "pauses 101"},
};
// clang-format on

// The answers as the operator types them in `locale`: the leading-number readings (decoder
// numbers, DTR, the test's pause) take "." everywhere.
std::vector<std::string> Typed(const Row& row, const TestLocale& locale) {
    const bool leading = (row.place == Place::Prompt && row.command == 6) ||
                         row.place == Place::StartUp || row.place == Place::DtrPulses ||
                         row.place == Place::AutoTestPause;
    std::vector<std::string> typed;
    for (const std::string& text : row.typed)
        typed.push_back(leading ? text : test::Typed(text, locale));
    return typed;
}

std::string Refusals(std::size_t boxes) {
    std::string text;
    for (std::size_t i = 0; i < boxes; ++i) text += "refused, ";
    return text;
}

std::string Pauses(const std::vector<int>& sleeps) {
    std::string text = "pauses";
    for (int ms : sleeps) text += " " + std::to_string(ms);
    return text;
}

// What the console's handlers do with the row.
std::string Handled(const Row& row, const std::vector<std::string>& typed, Bench& b) {
    switch (row.place) {
        case Place::Prompt: {
            b.op.answers.assign(typed.begin(), typed.end());
            const std::string bytes = b.Parameters(row.command);
            return Refusals(b.op.messages.size()) + bytes;
        }
        case Place::SetupFields: {
            bool red = false;
            for (std::size_t i = 0; i < kSetupFields.size(); ++i) {
                b.view.texts[kSetupFields[i]] = i < typed.size() ? typed[i] : "0";
                red = !ValidateSetupField(b.console, kSetupFields[i]) || red;
            }
            return red ? "red" : b.Parameters(98);
        }
        case Place::StartUp: {
            b.port.SetPortOpen(false);
            b.op.answers.assign(typed.begin(), typed.end());
            MemorySettingsStore store;
            StartUp(b.console, store);
            return Refusals(b.op.messages.size()) + test::Hex(b.console.state.IdDecoder);
        }
        case Place::DtrPulses:
            b.op.answers.assign(typed.begin(), typed.end());
            ComandoClick(b.console, 23);
            return Pauses(b.pacer.sleeps);
        case Place::AutoTestCycles:
        case Place::AutoTestPause: {
            const bool cycles = row.place == Place::AutoTestCycles;
            b.view.texts[Ctl::Cicli] = cycles ? typed[0] : "1";
            b.view.texts[Ctl::Pausa] = cycles ? "0" : typed[0];
            b.view.checked[Ctl::CheckVF] = true;
            Command1Click(b.console);
            if (cycles) return "cycles " + std::to_string(b.port.written.size());
            // the sender's own two 50 ms waits come first
            return Pauses({b.pacer.sleeps.begin() + 2, b.pacer.sleeps.end()});
        }
    }
    return "?";
}

class InLocale : public ::testing::TestWithParam<std::tuple<TestLocale, Row>> {};

TEST_P(InLocale, TheConsoleReadsTheSameNumbers) {
    const auto& [locale, row] = GetParam();
    const test::ProcessLocale switched(locale);
    const QLocale qt(QString::fromLatin1(locale.name));
    const NumberFormat numbers = NumberFormatOf(qt);
    ASSERT_EQ(numbers.decimal, locale.decimal);
    ASSERT_EQ(numbers.group, locale.group);

    Bench b;
    b.console.numbers = numbers;
    EXPECT_EQ(Handled(row, Typed(row, locale), b), row.outcome);
    EXPECT_TRUE(b.op.answers.empty()) << "answers left over";
}

// The parameter bytes of one frame printed in hex, as the text form of the outcome.
std::string ParametersOf(const std::string& frameHex) {
    std::istringstream in(frameHex);
    std::vector<std::string> bytes{std::istream_iterator<std::string>(in), {}};
    if (bytes.size() < 9) return "<" + frameHex + ">";
    std::string parameters;
    for (std::size_t i = 3; i + 6 < bytes.size(); ++i)
        parameters += (parameters.empty() ? "" : " ") + bytes[i];
    return parameters;
}

// The rows zbctl frame can play: prompts and set-up fields.
std::vector<Row> ZbctlRows() {
    std::vector<Row> rows;
    for (const Row& row : kRows)
        if (row.place == Place::Prompt || row.place == Place::SetupFields) rows.push_back(row);
    return rows;
}

class ZbctlInLocale : public InLocale {};

TEST_P(ZbctlInLocale, ZbctlReadsTheSameNumbers) {
    const auto& [locale, row] = GetParam();
    const test::ProcessLocale available(locale);  // zbctl finds it where this process does

    std::vector<std::string> args = {"frame", std::to_string(row.command)};
    const std::vector<std::string> typed = Typed(row, locale);
    args.insert(args.end(), typed.begin(), typed.end());
    const test::Outcome zbctl = test::Zbctl(args, locale.name);

    std::size_t boxes = 0;
    for (std::size_t at = zbctl.err.find("message box"); at != std::string::npos;
         at = zbctl.err.find("message box", at + 1))
        ++boxes;
    if (row.outcome == "red") {
        EXPECT_EQ(zbctl.status, 2);
        EXPECT_TRUE(zbctl.out.empty());
        EXPECT_THAT(zbctl.err, ::testing::HasSubstr("Valore non accettato"));
        return;
    }
    EXPECT_EQ(zbctl.status, 0) << zbctl.err;
    ASSERT_EQ(zbctl.out.size(), 1u) << zbctl.err;
    EXPECT_EQ(Refusals(boxes) + ParametersOf(zbctl.out[0]), row.outcome) << zbctl.err;
    EXPECT_THAT(zbctl.err, ::testing::Not(::testing::HasSubstr("left unused")));
}

INSTANTIATE_TEST_SUITE_P(Table, InLocale,
                         ::testing::Combine(::testing::ValuesIn(test::kTestLocales),
                                            ::testing::ValuesIn(kRows)));
INSTANTIATE_TEST_SUITE_P(Table, ZbctlInLocale,
                         ::testing::Combine(::testing::ValuesIn(test::kTestLocales),
                                            ::testing::ValuesIn(ZbctlRows())));

// Options of zbctl that take a fraction are written with "." whatever the locale: the decoder
// number, refused last, is the only complaint.
TEST(ZbctlOptionsTest, FractionsTakeAPointInEveryLocale) {
    for (const TestLocale& locale : test::kTestLocales) {
        SCOPED_TRACE(locale.name);
        const test::ProcessLocale available(locale);
        const test::Outcome zbctl = test::Zbctl(
            {"sim", "--passings", "0.5", "--faults", "noise:0.25", "--decoder", "0"}, locale.name);
        EXPECT_EQ(zbctl.status, 2);
        EXPECT_THAT(zbctl.err, ::testing::HasSubstr("decoder number"));
    }
}

}  // namespace
}  // namespace zb
