#include "commands/dtr_pulses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "tests/commands/bench.h"

namespace zb {
namespace {

using test::Bench;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct DtrCase {
    std::vector<std::string> answers;
    std::size_t pulses;
    std::vector<int> pauses;  // the waits recorded; a pause of 0 or less waits nothing
};

void PrintTo(const DtrCase& c, std::ostream* os) {
    *os << "answers " << ::testing::PrintToString(c.answers);
}

class DtrPauses : public ::testing::TestWithParam<DtrCase> {};

TEST_P(DtrPauses, PulsesAndPausesFollowTheAnswers) {
    const DtrCase& c = GetParam();
    Bench b(c.answers);
    b.view.texts[Ctl::WindowCaption] = "Zb Test";
    ComandoClick(b.console, 23);
    EXPECT_THAT(b.pacer.sleeps, ElementsAreArray(c.pauses));
    // every pulse is one high and one low write
    ASSERT_EQ(b.port.dtr.size(), 2 * c.pulses);
    for (std::size_t i = 0; i < b.port.dtr.size(); ++i) EXPECT_EQ(b.port.dtr[i], i % 2 == 0);
    EXPECT_TRUE(b.port.written.empty());
    EXPECT_EQ(b.op.prompts.size(), 3u);
    EXPECT_EQ(b.pacer.eventRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DtrPauses,
    ::testing::Values(DtrCase{{"5", "3000", "10"}, 5, {3000, 3000, 3000, 3000, 3000}},
                      DtrCase{{"4", "1990", "10"}, 4, {1990, 2000, 1990, 2000}},
                      DtrCase{{"", "3000", "10"}, 0, {}}, DtrCase{{"0", "3000", "10"}, 0, {}},
                      DtrCase{{"2.5", "100", "0"}, 2, {100, 100}},
                      DtrCase{{"3", "500", "0"}, 3, {500, 500, 500}},
                      DtrCase{{"6", "1000", "500"}, 6, {1000, 1500, 2000, 1000, 1500, 2000}},
                      DtrCase{{"3x", "1e3", "500ms"}, 3, {1000, 1500, 2000}},
                      // negative pauses wait nothing and the run still ends
                      DtrCase{{"3", "-100", "10"}, 3, {}}, DtrCase{{"4", "20", "-15"}, 4, {20, 5}},
                      DtrCase{{"2", "", ""}, 2, {}}));

TEST(DtrTest, PromptsAndCaptions) {
    Bench b({"3", "100", "10"});
    b.port.SetPortOpen(false);
    b.port.SetCommPort(3);
    std::vector<std::string> captions;
    b.pacer.onEvents = [&] { captions.push_back("events"); };
    ComandoClick(b.console, 23);
    ASSERT_EQ(b.op.prompts.size(), 3u);
    EXPECT_EQ(b.op.prompts[0].text, "N. di trasmissioni da generare");
    EXPECT_EQ(b.op.prompts[0].defaultAnswer, "5");
    EXPECT_EQ(b.op.prompts[1].text, "Inserire la durata della pausa in millisecondi");
    EXPECT_EQ(b.op.prompts[1].defaultAnswer, "3000");
    EXPECT_EQ(b.op.prompts[2].text, "Inserire in millisecondi l'incremento del tempo");
    EXPECT_EQ(b.op.prompts[2].defaultAnswer, "10");
    for (const auto& p : b.op.prompts) EXPECT_EQ(p.title, "Richiesta parametro");
    EXPECT_EQ(b.view.texts[Ctl::WindowCaption], "3 - 3");
    EXPECT_THAT(captions, ElementsAre("events"));
}

TEST(DtrTest, CaptionCountsThePulsesBeforeEachPause) {
    Bench b({"3", "100", "10"});
    std::vector<std::string> captions;
    // the caption is written before the pause that follows each pulse
    struct CaptionPacer : RecordingPacer {
        MemoryView* view;
        std::vector<std::string>* seen;
        void Sleep(int ms) override {
            seen->push_back(view->texts[Ctl::WindowCaption]);
            RecordingPacer::Sleep(ms);
        }
    } pacer;
    pacer.view = &b.view;
    pacer.seen = &captions;
    Console console{b.port, b.op, b.clock, pacer, b.view};
    ComandoClick(console, 23);
    EXPECT_THAT(captions, ElementsAre("1 - 1", "1 - 2", "1 - 3"));
}

TEST(DtrTest, ARefusedDtrWriteIsShownOnceAndEndsThePulses) {
    Bench b({"5", "100", "0"});
    b.port.dtrFailure = "porta COM1: DTR non disponibile";
    b.view.texts[Ctl::WindowCaption] = "Zb Test";
    ComandoClick(b.console, 23);
    ASSERT_EQ(b.op.messages.size(), 1u);
    EXPECT_EQ(b.op.messages[0].text, "porta COM1: DTR non disponibile");
    EXPECT_EQ(b.op.messages[0].caption, "Zb Test");
    EXPECT_EQ(b.op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_TRUE(b.pacer.sleeps.empty());
    EXPECT_EQ(b.view.texts[Ctl::WindowCaption], "Zb Test");
    EXPECT_EQ(b.pacer.eventRuns, 1);
}

}  // namespace
}  // namespace zb
