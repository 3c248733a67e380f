#include "protocol/port_settings.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(PortSettingsTest, ReadsBackInNormalForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"9600,N,8,1", "9600,n,8,1"},     {"9600,n,8,1", "9600,n,8,1"},
        {"19200,E,7,2", "19200,e,7,2"},   {"110,o,5,1.5", "110,o,5,1.5"},
        {"256000,M,4,1", "256000,m,4,1"}, {" 9600 , s , 8 , 1 ", "9600,s,8,1"},
    };
    for (auto [text, normal] : cases) {
        auto parsed = ParseSettings(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->NormalForm(), normal);
    }
}

TEST(PortSettingsTest, RefusesMalformedTextsWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"9600,x,8,1", "parità"},      {"9600,n,9,1", "bit di dati"},
        {"9600,n,3,1", "bit di dati"}, {"9600,n,8,3", "bit di stop"},
        {"9600,n,8,1,5", "virgole"},   {"9600,n,8", "virgole"},
        {"0,n,8,1", "velocità"},       {"-9600,n,8,1", "velocità"},
        {"fast,n,8,1", "velocità"},    {"", "virgole"},
        {"9600,n,8,1,5", "virgole"},   {"9600,nn,8,1", "parità"},
    };
    for (auto [text, reason] : cases) {
        std::string why;
        EXPECT_FALSE(ParseSettings(text, &why)) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
    }
}

}  // namespace
}  // namespace zb
