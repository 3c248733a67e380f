#include "ui/logic/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/fakes.h"

namespace zb {
namespace {

struct StartUpTest : ::testing::Test, FakeConsole {
    MemorySettingsStore store;

    StartUpTest() {
        view.buttonsVisible = true;
        console.state.BufferRx = "resto";
        console.state.MsgInvio = "vecchio";
        console.state.MsgRicevuto = "msg";
    }
    void StoreValue(const std::string& key, const std::string& value) {
        store.Write("Zb Test", "Properties", key, value);
    }
};

struct PromptCase {
    std::vector<std::string> answers;
    int decoder;       // the number accepted
    std::size_t asks;  // prompts shown
};

TEST_F(StartUpTest, TheDecoderPromptAsksUntilANumberIsAccepted) {
    const PromptCase cases[] = {
        {{"1"}, 1, 1},       {{"250"}, 250, 1},
        {{"17"}, 17, 1},     {{"251", "0", "abc", "", "5"}, 5, 5},
        {{"12abc"}, 12, 1},  {{" 7"}, 7, 1},
        {{"&HFA"}, 250, 1},  {{"250.4", "2.5"}, 2, 2},
        {{"3.5"}, 4, 1},     {{"0.3"}, 0, 1},
        {{"-5", "9"}, 9, 2},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.answers.front());
        ScriptedOperator answers(c.answers);
        Console fresh{port, answers, clock, pacer, view};
        StartUp(fresh, store);
        ASSERT_EQ(fresh.state.IdDecoder.size(), 1u);
        EXPECT_EQ(static_cast<unsigned char>(fresh.state.IdDecoder[0]), c.decoder);
        ASSERT_EQ(answers.prompts.size(), c.asks);
        EXPECT_EQ(answers.prompts[0].text,
                  "Inserire il numero del decoder con cui si vuole operare.  (0 a 250)");
        EXPECT_EQ(answers.prompts[0].title, "Richiesta parametro");
        EXPECT_EQ(answers.prompts[0].defaultAnswer, "1");
        EXPECT_TRUE(answers.messages.empty());
    }
}

TEST_F(StartUpTest, ANormalStartPreparesTheWindowAndTheBuffers) {
    op.answers = {"3"};
    StartUp(console, store);
    EXPECT_FALSE(view.buttonsVisible);
    EXPECT_EQ(port.inputLen, 0);
    EXPECT_EQ(console.state.BufferRx, "");
    EXPECT_EQ(console.state.MsgInvio, "");
    EXPECT_EQ(console.state.MsgRicevuto, "");
    for (Ctl field : {Ctl::SetUpH_4byte, Ctl::SetUpH_1byte_01, Ctl::SetUpH_1byte_02,
                      Ctl::SetUpH_1byte_03, Ctl::SetUpH_1byte_04})
        EXPECT_EQ(view.texts[field], "0");
    EXPECT_FALSE(view.visibility.at(Ctl::lbl4byte));
    EXPECT_FALSE(view.visibility.at(Ctl::lblSingolibyte));
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(StartUpTest, ARefusedStoredValueIsToldAndStartUpGoesOn) {
    StoreValue("Settings", "9600,q,8,1");
    op.answers = {"8"};
    StartUp(console, store);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    // frames still carry a decoder number
    EXPECT_EQ(console.state.IdDecoder, "\x08");
    EXPECT_EQ(view.texts[Ctl::SetUpH_4byte], "0");
    EXPECT_EQ(port.Settings(), "9600,n,8,1");
}

TEST_F(StartUpTest, StoredValuesAreInForceBeforeTheQuestion) {
    StoreValue("Settings", "19200,e,7,2");
    StoreValue("CommPort", "3");
    StoreValue("Handshaking", "2");
    op.whileModal = [this] {
        EXPECT_EQ(port.Settings(), "19200,e,7,2");
        EXPECT_EQ(port.CommPort(), 3);
        EXPECT_EQ(port.Handshaking(), 2);
    };
    op.answers = {"1"};
    StartUp(console, store);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(port.PortOpen());
}

TEST(GridLabelTest, LabelsTheLapColumns) {
    EXPECT_EQ(GridLabel(1), "TXT");
    EXPECT_EQ(GridLabel(2), "start");
    EXPECT_EQ(GridLabel(3), "giro 1");
    EXPECT_EQ(GridLabel(kGridLabelledColumns), "giro 197");
}

}  // namespace
}  // namespace zb
