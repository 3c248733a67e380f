#include "tools/stats/exchange_stats.h"

#include <gtest/gtest.h>

#include "tools/sim/decoder_message.h"

namespace zb::stats {
namespace {

using sim::DecoderMessage;
using sim::U8;

std::string AnswerTo(int command) {
    return DecoderMessage(command + 128, 1, U8(1));
}
std::string Refusal(int command, int code) {
    return DecoderMessage(255, 1, U8(command) + U8(code) + U8(0));
}
std::string Passing() {
    return DecoderMessage(83, 1, sim::U32(1234567));
}
std::string Damaged(std::string message) {
    message[message.size() - 3] ^= 1;
    return message;
}

TEST(ExchangeLog, EachMessageEndsTheExchangeItAnswersOrIsCountedByItsType) {
    ExchangeLog log(500);
    log.Sent(5, 1000);
    EXPECT_TRUE(log.Waiting());
    EXPECT_EQ(log.Deadline(), 1500);
    EXPECT_FALSE(log.Received(Passing(), 1010));      // a passing meanwhile
    EXPECT_FALSE(log.Received(AnswerTo(1), 1020));    // another command's answer
    EXPECT_FALSE(log.Received(Refusal(9, 2), 1030));  // refusing another command
    EXPECT_TRUE(log.Received(AnswerTo(5), 1042.5));
    EXPECT_FALSE(log.Waiting());
    EXPECT_FALSE(log.Received(AnswerTo(5), 1050));  // a second answer answers nothing

    log.Sent(1, 2000);
    EXPECT_TRUE(log.Received(Refusal(1, 4), 2007));
    log.Sent(2, 3000);
    EXPECT_TRUE(log.Received(Damaged(AnswerTo(2)), 3009));
    log.Sent(9, 4000);
    EXPECT_FALSE(log.Expire(4499));
    EXPECT_TRUE(log.Expire(4500));
    log.Sent(5, 5000);
    EXPECT_FALSE(log.Received(AnswerTo(5), 5501));  // too late: no answer, and a late one
    log.Sent(1, 6000);
    log.Sent(1, 7000);  // sent again before its answer came: the first had none

    const std::vector<Exchange>& e = log.Exchanges();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].outcome, Outcome::Answered);
    EXPECT_EQ(e[0].answerMs, 42.5);
    EXPECT_EQ(e[1].outcome, Outcome::ErrorReport);
    EXPECT_EQ(e[1].errorCode, 4);
    EXPECT_EQ(e[2].outcome, Outcome::BadChecksum);
    EXPECT_EQ(e[3].outcome, Outcome::NoAnswer);
    EXPECT_EQ(e[3].answerMs, 500);
    EXPECT_EQ(e[4].outcome, Outcome::NoAnswer);
    EXPECT_EQ(e[5].outcome, Outcome::NoAnswer);
    EXPECT_EQ(e[5].sentMs, 6000);
    EXPECT_TRUE(log.Waiting());

    EXPECT_EQ(log.Others(), (std::map<int, std::uint64_t>{{83, 1}, {129, 1}, {133, 2}, {255, 1}}));
    EXPECT_EQ(log.ChecksumFailures(), 1u);
    EXPECT_EQ(log.Answered(), 1u);

    std::vector<CommandStats> per = log.PerCommand();
    ASSERT_EQ(per.size(), 4u);  // in the order first sent: 5, 1, 2, 9
    EXPECT_EQ(per[0].command, 5);
    EXPECT_EQ(per[0].sent, 2u);
    EXPECT_EQ(per[0].answered, 1u);
    EXPECT_EQ(per[0].noAnswer, 1u);
    EXPECT_EQ(per[0].late, 2u);
    ASSERT_TRUE(per[0].times);
    EXPECT_EQ(per[0].times->median, 42.5);
    EXPECT_EQ(per[1].command, 1);
    EXPECT_EQ(per[1].sent, 2u);  // the one still waiting is not counted yet
    EXPECT_EQ(per[1].errorReports, 1u);
    EXPECT_EQ(per[1].errorCodes, (std::map<int, std::uint64_t>{{4, 1}}));
    EXPECT_EQ(per[1].late, 1u);
    EXPECT_FALSE(per[1].times);
    EXPECT_EQ(per[2].badChecksum, 1u);
    EXPECT_FALSE(per[2].times);
    EXPECT_EQ(per[3].noAnswer, 1u);
}

TEST(ExchangeLog, VerdictHoldsOnlyWhenEveryAnswerCameSound) {
    struct Case {
        const char* what;
        std::vector<std::string> extra;  // arriving after the answers
        bool answerAll;
        bool holds;
        const char* says;
    };
    const Case cases[] = {
        {"all answered",
         {Passing()},
         true,
         true,
         "verdict: holds (8 of 8 answered, no checksum failure, 95th percentile 17.0 ms within "
         "the 250 ms timeout)"},
        {"a passing fails its checksum",
         {Damaged(Passing())},
         true,
         false,
         "verdict: does not hold (8 of 8 answered, 1 checksum failure in all, 95th percentile "
         "17.0 ms within the 250 ms timeout)"},
        {"the last answer never came",
         {},
         false,
         false,
         "verdict: does not hold (7 of 8 answered, 1 without an answer, no checksum failure, 95th "
         "percentile 16.0 ms within the 250 ms timeout)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeLog log(250);
        double t = 0;
        for (int i = 0; i < 8; ++i, t += 1000) {
            log.Sent(i % 2 ? 1 : 5, t);
            if (c.answerAll || i < 7) log.Received(AnswerTo(i % 2 ? 1 : 5), t + 10 + i);
        }
        log.Expire(t);
        for (const std::string& m : c.extra) log.Received(m, t);
        Verdict v = log.Judge();
        EXPECT_EQ(v.holds, c.holds);
        EXPECT_EQ(v.text, c.says);
    }

    ExchangeLog refused(250);
    refused.Sent(9, 0);
    refused.Received(Refusal(9, 2), 5);
    EXPECT_FALSE(refused.Judge().holds);
    EXPECT_NE(refused.Judge().text.find("0 of 1 answered, 1 error report"), std::string::npos);

    EXPECT_FALSE(ExchangeLog(250).Judge().holds);
    EXPECT_EQ(ExchangeLog(250).Judge().text, "verdict: does not hold: nothing was sent");
}

}  // namespace
}  // namespace zb::stats
