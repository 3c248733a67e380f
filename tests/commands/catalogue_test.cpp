#include "commands/catalogue.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "tests/commands/bench.h"

namespace zb {
namespace {

using test::Bench;
using test::Bytes;
using test::Hex;
using ::testing::ElementsAre;

// Frames of commands with prompts: answers in order, the parameters sent, and how many
// prompts were shown and refusals given on the way.
struct FrameCase {
    int command;
    std::vector<std::string> answers;
    std::string parameters;
    std::size_t promptsShown;
    std::size_t refusals = 0;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << "command " << c.command << " answers " << ::testing::PrintToString(c.answers);
}

class CatalogueFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(CatalogueFrames, SendsTheParametersTheAnswersGive) {
    const FrameCase& c = GetParam();
    Bench b(c.answers);
    EXPECT_EQ(b.Parameters(c.command), c.parameters);
    EXPECT_EQ(b.op.prompts.size(), c.promptsShown);
    EXPECT_EQ(b.op.messages.size(), c.refusals);
    EXPECT_TRUE(b.op.answers.empty()) << "answers left over";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueFrames,
    ::testing::Values(
        // 04: three 2-byte fields, all or nothing
        FrameCase{4, {"1500", "200", "200"}, "05 DC 00 C8 00 C8", 3},
        FrameCase{4, {"5100", "200", "200"}, "13 EC 00 C8 00 C8", 3},
        FrameCase{4, {"1500", "200", ""}, "", 3}, FrameCase{4, {""}, "", 1},
        FrameCase{4, {"3.7", "0", "65535"}, "00 03 00 00 FF FF", 3},
        FrameCase{4, {"65535.9", "0", "0"}, "FF FF 00 00 00 00", 3},
        // 06: leading number, asked again until 1..250
        FrameCase{6, {"0", "251", "abc", "12abc"}, "0C", 4}, FrameCase{6, {"2.5"}, "02", 1},
        FrameCase{6, {"3.5"}, "04", 1}, FrameCase{6, {"", "-1", "250"}, "FA", 3},
        FrameCase{6, {"0.3"}, "00", 1},
        // 10: 4 + 2 + 1 bytes; 10c sends them only for 0 or 1
        FrameCase{10, {"7", "3", "1"}, "00 00 00 07 00 03 01", 3},
        FrameCase{10, {"7", "3", "2"}, "", 3}, FrameCase{10, {"7", "3", "0.5"}, "", 3},
        FrameCase{10, {"4294967295", "65535", "0"}, "FF FF FF FF FF FF 00", 3},
        FrameCase{10, {"7", "3", ""}, "", 3},
        // 10c: any other answer, a number out of byte range or none at all, drops them silently
        FrameCase{10, {"7", "3", "256"}, "", 3}, FrameCase{10, {"7", "3", "-1"}, "", 3},
        FrameCase{10, {"7", "3", "x"}, "", 3},
        FrameCase{10,
                  {
                      "",
                  },
                  "",
                  1},
        FrameCase{10, {"7", ""}, "", 2},
        // one-prompt commands
        FrameCase{13, {"3"}, "03", 1}, FrameCase{13, {"2.5"}, "02", 1},
        FrameCase{13, {"3.5"}, "04", 1}, FrameCase{13, {"255.4"}, "FF", 1},
        FrameCase{13, {"-0.5"}, "00", 1}, FrameCase{13, {""}, "", 1},
        FrameCase{14, {"250"}, "00 FA", 1}, FrameCase{15, {"600"}, "02 58", 1},
        FrameCase{19, {"1"}, "00 01", 1}, FrameCase{19, {""}, "", 1}, FrameCase{51, {"0"}, "00", 1},
        FrameCase{51, {"99"}, "63", 1}, FrameCase{99, {"0"}, "00", 1},
        FrameCase{99, {"50"}, "32", 1},
        // 16: the texts "1" and "2" only
        FrameCase{16, {"0", "2"}, "02", 2}, FrameCase{16, {"", "1.0", " 1", "1"}, "01", 4},
        // 18: 2 + 2 + 1 + 1 bytes, all or nothing
        FrameCase{18, {"0", "100", "0", "1"}, "00 00 00 64 00 01", 4},
        FrameCase{18, {"1000", "3000", "1", "2"}, "03 E8 0B B8 01 02", 4},
        FrameCase{18, {"0", "100", "0", ""}, "", 4}, FrameCase{18, {"0", ""}, "", 2},
        // 53: either byte may be left out
        FrameCase{53, {"", ""}, "", 2}, FrameCase{53, {"0", "5"}, "00 05", 2},
        FrameCase{53, {"", "3"}, "03", 2}, FrameCase{53, {"1", ""}, "01", 2},
        FrameCase{53, {"7", "1", "6", "0", "2"}, "01 02", 5},
        FrameCase{53, {"0.5", "0", "5.5", "5"}, "00 05", 4},
        // outside the list, even beyond a byte or no number at all: asked again, no message
        FrameCase{53, {"abc", "300", "", "-3", "256", "1"}, "01", 6}));

TEST(CatalogueTest, PromptsShowTheirTextsAndDefaultsUnderOneTitle) {
    struct Expected {
        int command;
        std::vector<std::pair<std::string, std::string>> prompts;  // text, default
    };
    const std::vector<Expected> table = {
        {4,
         {{"Inserire la frequenza (1220 a 5100 hertz)", "1500"},
          {"Inserire la durata del beep (10ms a 1000ms - 0 beep disabilitato)", "200"},
          {"Inserire la pausa tra un invio e l'altro (10ms a 2000ms)", "200"}}},
        {6, {{"Inserire il nuovo numero del decoder con cui si vuole operare.  (0 a 250)", "100"}}},
        {10,
         {{"Inserire il progressivo da rimandare.", "0"},
          {"Inserire il numero dei transiti da rimandare. ", "0"},
          {"Tipo messaggio da generare. 0 = msg 20  1 = msg 30", "0"}}},
        {13, {{"Inserire il numero delle rindondanze. 0 to 10", "3"}}},
        {14, {{"Inserire il tempo minimo per rilascio transito. 0 to 2000", "250"}}},
        {15, {{"Inserire la larghezza della antenna. 0 to 2000", "600"}}},
        {16, {{"Inserire flag se memorizzare i dati in memoria. 1=si 0=no", "1"}}},
        {18,
         {{"Tempo minimo interruzione fotocellula (10~1000 0=disattiva fotocellula).", "0"},
          {"Tempo di attesa prima di ritornare a leggere lo stato (100~3000)", "100"},
          {"Tipo contatto. 0=normalmente aperto   1=normalmente chiuso", "0"},
          {"Identificativo fotocellula da impostare.  1=fotocellula 1   2=fotocellula 2", "1"}}},
        {19, {{"Modalità lavoro  0=relativa(vecchio modo)  1=assoluta (millisecondi 0-999)", "1"}}},
        {51,
         {{"Inserire tipo di Autostart da impostare. \r\n0=non memorizzare transiti "
           "all'accensione. \r\n99=memorizza automaticamente i transiti all'accensione.",
           "0"}}},
        {53,
         {{"Inserire impostazione switch sensibilità. 0=minima (aperto)  1=massima (chiuso)", "1"},
          {"Inserire il livello di sensibilità. 1=sensibilità minima 5=sensibilità massima", "1"}}},
        {99,
         {{"Inserire tipo di protocollo da utilizzare. 0=Zb 50=vecchio protocollo Zb per dll",
           "0"}}},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.command);
        std::vector<std::string> defaults;
        for (const auto& p : e.prompts) defaults.push_back(p.second);
        Bench b(defaults);  // answering every prompt with its default
        ComandoClick(b.console, e.command);
        ASSERT_EQ(b.op.prompts.size(), e.prompts.size());
        for (std::size_t i = 0; i < e.prompts.size(); ++i) {
            EXPECT_EQ(b.op.prompts[i].text, e.prompts[i].first);
            EXPECT_EQ(b.op.prompts[i].defaultAnswer, e.prompts[i].second);
            EXPECT_EQ(b.op.prompts[i].title, "Richiesta parametro");
        }
        EXPECT_EQ(CommandPrompts(e.command).size(), e.prompts.size());
    }
}

TEST(CatalogueTest, CommandsWithoutPromptsAskNothing) {
    for (int command : CommandIndexes()) {
        if (!CommandPrompts(command).empty() || SendsNoFrame(command)) continue;
        Bench b;
        ComandoClick(b.console, command);
        EXPECT_TRUE(b.op.prompts.empty()) << command;
    }
}

TEST(CatalogueTest, TabCaptionsAndButtons) {
    EXPECT_THAT(CommandIndexes(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                              17, 18, 19, 23, 50, 51, 52, 53, 54, 55, 98, 99, 100));
    EXPECT_STREQ(TabCaption(18), "18 Parametri fotocellula ");
    EXPECT_STREQ(TabCaption(19), "19 Modalità lavoro (Relativa assoluta)");
    EXPECT_STREQ(TabCaption(23), "DTR");
    EXPECT_STREQ(TabCaption(100), "Set Up default");
    EXPECT_STREQ(TabCaption(20), "");
    EXPECT_FALSE(HasButton(20));
}

// Only DTR sends no frame, only 98 reads the set-up fields; callers ask rather than compare.
TEST(CatalogueTest, CommandsThatDoMoreThanSendTheirPrompts) {
    std::vector<int> noFrame, setupFields;
    for (int command : CommandIndexes()) {
        if (SendsNoFrame(command)) noFrame.push_back(command);
        if (ReadsSetupFields(command)) setupFields.push_back(command);
    }
    EXPECT_THAT(noFrame, ElementsAre(23));
    EXPECT_THAT(setupFields, ElementsAre(98));
    EXPECT_FALSE(SendsNoFrame(20));
    EXPECT_FALSE(ReadsSetupFields(20));
}

TEST(CatalogueTest, Command03TakesTheClock) {
    Bench b;
    b.clock.now = {2026, 12, 11, 5, 18, 44, 25};
    ComandoClick(b.console, 3);
    ASSERT_EQ(b.port.written.size(), 1u);
    EXPECT_EQ(Hex(b.port.written[0]), "00 03 01 1A 0C 0B 05 12 2C 19 00 00 00 48 0D 0A");
    b.clock.now = {2000, 1, 1, 6, 0, 0, 0};
    ComandoClick(b.console, 3);
    EXPECT_EQ(Hex(b.port.written[1].substr(3, 7)), "00 01 01 06 00 00 00");
}

TEST(CatalogueTest, Command06ChangesTheDecoderAfterTheHead) {
    Bench b({"5"});
    ComandoClick(b.console, 6);
    ComandoClick(b.console, 1);
    ASSERT_EQ(b.port.written.size(), 2u);
    EXPECT_EQ(Hex(b.port.written[0]), "00 06 01 05 00 00 00 06 0D 0A");
    EXPECT_EQ(Hex(b.port.written[1].substr(0, 3)), "00 01 05");
    EXPECT_EQ(b.console.state.IdDecoder, "\x05");
}

TEST(CatalogueTest, Command06AsksAgainSilentlyWithItsDefault) {
    Bench b({"0", "-0.6", "250.4", "7"});
    ComandoClick(b.console, 6);
    EXPECT_TRUE(b.op.messages.empty());
    for (const auto& p : b.op.prompts) EXPECT_EQ(p.defaultAnswer, "100");
    EXPECT_EQ(b.console.state.IdDecoder, "\x07");
}

TEST(CatalogueTest, Command55ShowsGpsBeforeTheFrame) {
    Bench b;
    b.op.whileModal = [&b] { EXPECT_TRUE(b.port.written.empty()); };
    ComandoClick(b.console, 55);
    ASSERT_EQ(b.op.messages.size(), 1u);
    EXPECT_EQ(b.op.messages[0].text, "gps");
    EXPECT_EQ(b.op.messages[0].caption, "Zb Test");
    EXPECT_EQ(b.op.messages[0].icon, Operator::Icon::None);
    ASSERT_EQ(b.port.written.size(), 1u);
    EXPECT_EQ(b.port.written[0].size(), 9u);
}

// Cancel at each prompt of each command, the prompts before it answered with their defaults.
TEST(CatalogueTest, CancelAtEachPosition) {
    struct CancelCase {
        int command;
        std::size_t position;
        std::string parameters;  // "again" when the prompt comes back
    };
    const std::vector<CancelCase> table = {
        {4, 0, ""},       {4, 1, ""},  {4, 2, ""},    {6, 0, "again"}, {10, 0, ""},
        {10, 1, ""},      {10, 2, ""}, {13, 0, ""},   {14, 0, ""},     {15, 0, ""},
        {16, 0, "again"}, {18, 0, ""}, {18, 1, ""},   {18, 2, ""},     {18, 3, ""},
        {19, 0, ""},      {51, 0, ""}, {53, 0, "01"}, {53, 1, "01"},   {99, 0, ""},
    };
    for (const CancelCase& c : table) {
        SCOPED_TRACE(std::to_string(c.command) + " at " + std::to_string(c.position));
        const auto& prompts = CommandPrompts(c.command);
        std::vector<std::string> answers;
        for (std::size_t i = 0; i < c.position; ++i) answers.push_back(prompts[i].defaultAnswer);
        answers.push_back("");
        if (c.parameters == "again") {
            // the prompt comes back with its default, and the default then goes through
            answers.push_back(prompts[c.position].defaultAnswer);
            Bench b(answers);
            Bench plain(std::vector<std::string>(answers.begin(), answers.end() - 2));
            plain.op.answers.push_back(prompts[c.position].defaultAnswer);
            EXPECT_EQ(b.Parameters(c.command), plain.Parameters(c.command));
            ASSERT_EQ(b.op.prompts.size(), plain.op.prompts.size() + 1);
            EXPECT_EQ(b.op.prompts.back().defaultAnswer, prompts[c.position].defaultAnswer);
            continue;
        }
        for (std::size_t i = c.position + 1; i < prompts.size(); ++i)
            answers.push_back(prompts[i].defaultAnswer);
        Bench b(answers);
        EXPECT_EQ(b.Parameters(c.command), c.parameters);
        // a cancel that drops everything asks nothing more
        if (c.parameters.empty()) {
            EXPECT_EQ(b.op.prompts.size(), c.position + 1);
        }
    }
}

// The largest value each number field carries, the first it refuses, and how the refusal reads.
// (The prompts that match a list have no range to name: see the frame table.)
TEST(CatalogueTest, EachNumberFieldCarriesItsRangeAndRefusesTheRest) {
    struct Limit {
        std::string largest;
        std::string largestBytes;
        std::vector<std::string> refused;
        std::string message;
    };
    const std::map<int, Limit> limits = {
        {1,
         {"255",
          "FF",
          {"255.5", "256", "-0.6", "-1", "abc", " ", "1e400"},
          "Valore non accettato: inserire un numero da 0 a 255."}},
        {2,
         {"65535",
          "FF FF",
          {"65536", "-0.1", "-1", "abc", "12abc"},
          "Valore non accettato: inserire un numero da 0 a 65.535."}},
        {4,
         {"4294967295",
          "FF FF FF FF",
          {"4294967296", "1e10", "-1", "abc"},
          "Valore non accettato: inserire un numero da 0 a 4.294.967.295."}},
    };
    int checked = 0;
    for (int command : CommandIndexes()) {
        const auto& prompts = CommandPrompts(command);
        std::size_t offset = 0;  // of the field in the parameters, in bytes
        for (std::size_t k = 0; k < prompts.size(); ++k) {
            const PromptEntry& p = prompts[k];
            const std::size_t fieldOffset = offset;
            offset += static_cast<std::size_t>(p.width);
            if (p.reading != Reading::Number) continue;
            const Limit& limit = limits.at(p.width);
            std::vector<std::string> before, after;
            for (std::size_t i = 0; i < k; ++i) before.push_back(prompts[i].defaultAnswer);
            for (std::size_t i = k + 1; i < prompts.size(); ++i)
                after.push_back(prompts[i].defaultAnswer);
            SCOPED_TRACE(p.name);
            ++checked;

            Bench reference([&] {
                auto all = before;
                all.push_back(p.defaultAnswer);
                all.insert(all.end(), after.begin(), after.end());
                return all;
            }());
            const std::string defaultParameters = reference.Parameters(command);

            for (const std::string& bad : limit.refused) {
                SCOPED_TRACE(bad);
                auto answers = before;
                answers.push_back(bad);
                answers.push_back(p.defaultAnswer);
                answers.insert(answers.end(), after.begin(), after.end());
                Bench b(answers);
                EXPECT_EQ(b.Parameters(command), defaultParameters);
                ASSERT_EQ(b.op.messages.size(), 1u);
                EXPECT_EQ(b.op.messages[0].text, limit.message);
                EXPECT_EQ(b.op.messages[0].caption, "Zb Test");
                ASSERT_GT(b.op.prompts.size(), k + 1);
                EXPECT_EQ(b.op.prompts[k + 1].text, p.text);
                EXPECT_EQ(b.op.prompts[k + 1].defaultAnswer, bad);
            }
            auto answers = before;
            answers.push_back(limit.largest);
            answers.insert(answers.end(), after.begin(), after.end());
            Bench b(answers);
            const std::string parameters = b.Parameters(command);
            EXPECT_TRUE(b.op.messages.empty());
            EXPECT_EQ(parameters.substr(fieldOffset * 3, limit.largestBytes.size()),
                      limit.largestBytes);
        }
    }
    EXPECT_EQ(checked, 15);  // every prompt read as a number
}

TEST(CatalogueTest, NumbersFollowTheUserLocale) {
    Bench b({"2,5"});
    b.console.numbers = {",", "."};
    EXPECT_EQ(b.Parameters(13), "02");
    Bench grouped({"1.500", "2,9", "0"});
    grouped.console.numbers = {",", "."};
    EXPECT_EQ(grouped.Parameters(4), "05 DC 00 02 00 00");
}

TEST(CatalogueTest, ARefusedAnswerThenCancelKeepsTheCancelRule) {
    Bench b({"1500", "70000", ""});
    EXPECT_EQ(b.Parameters(4), "");
    EXPECT_EQ(b.op.prompts.size(), 3u);
    EXPECT_EQ(b.op.messages.size(), 1u);
}

}  // namespace
}  // namespace zb
