#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "fakes/fakes.h"
#include "ui/logic/about_info.h"
#include "ui/logic/clear_buttons.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

TEST(AboutInfoTest, CaptionAndVersion) {
    EXPECT_EQ(AboutCaption("Zb Test"), "Informazioni su Zb Test");
    EXPECT_EQ(VersionText(1, 0, 2), "Versione 1.0.2");
    EXPECT_EQ(VersionText(12, 30, 400), "Versione 12.30.400");
}

struct ProgramFolder : ::testing::Test {
    fs::path root =
        fs::temp_directory_path() /
        ("zb_sysinfo_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    void SetUp() override {
        fs::create_directories(root / "a"), fs::create_directories(root / "b");
    }
    void TearDown() override { fs::remove_all(root); }
    void Make(const fs::path& file, bool executable) {
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }
};

TEST_F(ProgramFolder, FindsTheFirstExecutableProgramOnThePath) {
    const std::string path = (root / "a").string() + ":" + (root / "b").string();
    EXPECT_FALSE(FindSystemInfoProgram(path));
    EXPECT_FALSE(FindSystemInfoProgram(""));
    Make(root / "a" / SystemInfoPrograms().back(), false);  // not executable
    EXPECT_FALSE(FindSystemInfoProgram(path));
    Make(root / "b" / SystemInfoPrograms().back(), true);
    EXPECT_EQ(FindSystemInfoProgram(path), root / "b" / SystemInfoPrograms().back());
    Make(root / "b" / SystemInfoPrograms().front(), true);  // a more specific program wins
    EXPECT_EQ(FindSystemInfoProgram(path), root / "b" / SystemInfoPrograms().front());
}

TEST(AboutInfoTest, RegistryPlacesOfTheSystemInformationTool) {
    const std::string place1 = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH";
    const std::string place2 = "SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO";
    struct Case {
        std::map<std::string, std::string> values;
        bool fileExists;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {{{place1, "C:\\x\\msinfo32.exe"}, {place2, "C:\\y"}}, true, "C:\\x\\msinfo32.exe"},
        {{{place2, "C:\\y"}}, true, "C:\\y\\MSINFO32.EXE"},
        {{{place2, "C:\\y"}}, false, std::nullopt},  // a folder without the program
        {{}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string> checked;
        auto read = [&c](const std::string& key, const std::string& name) {
            auto found = c.values.find(key + "|" + name);
            return found == c.values.end() ? std::nullopt : std::optional(found->second);
        };
        auto exists = [&](const fs::path& file) {
            checked.push_back(file.string());
            return c.fileExists;
        };
        auto found = SystemInfoFromRegistry(read, exists);
        EXPECT_EQ(found ? std::optional(found->string()) : std::nullopt, c.found);
        if (c.values.count(place1)) {
            EXPECT_TRUE(checked.empty());  // place 2 is not looked at
        }
    }
}

TEST(ClearButtonsTest, EachClearEmptiesItsAreas) {
    struct Case {
        int index;  // 0: "Clear" of the test tab
        std::vector<Ctl> emptied;
    };
    const Case cases[] = {
        {1, {Ctl::txtDatiRicevuti, Ctl::txtComodo}},
        {2, {Ctl::txtDatiInviati, Ctl::txtComodo}},
        {0, {Ctl::txt_TA_Inviati}},
    };
    const Ctl areas[] = {Ctl::txtDatiRicevuti, Ctl::txtDatiInviati, Ctl::txtComodo,
                         Ctl::txt_TA_Inviati};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        MemoryView view;
        for (Ctl area : areas) view.texts[area] = "testo";
        if (c.index)
            CleartxtClick(view, c.index);
        else
            Command2Click(view);
        for (Ctl area : areas) {
            const bool emptied =
                std::find(c.emptied.begin(), c.emptied.end(), area) != c.emptied.end();
            EXPECT_EQ(view.texts[area], emptied ? "" : "testo");
        }
    }
}

}  // namespace
}  // namespace zb
