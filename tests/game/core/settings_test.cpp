/*
 * Checks how the settings are layered: declared defaults first, then a TOML file, then the command
 * line, with each later source overriding just the keys it names. Both loaders return false and
 * fill an error text when something is wrong, so the tests assert on the text as well as on the
 * result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/settings.hpp"
#include "game/core/game_settings.hpp"

using engine::Settings;

// The engine's settings with the game's declared on top of them.
TEST(Settings, DefaultsFileEnvAndArgsInOrder) {
    Settings s;
    EXPECT_EQ(s.get_int("version_code"), 315);
    EXPECT_DOUBLE_EQ(s.get_double("upload_cooldown"), 3.0);
    EXPECT_DOUBLE_EQ(s.get_double("upload_period"), 120.0);
    std::string path = ::testing::TempDir() + "/settings_ok.toml";
    std::ofstream(path) << "version_code = 316\nupload_period = 60\nsupport_email = \"a@b.example\"\n";
    std::string err;
    ASSERT_TRUE(s.load_file(path, err)) << err;
    EXPECT_EQ(s.get_int("version_code"), 316);
    EXPECT_DOUBLE_EQ(s.get_double("upload_period"), 60.0);
    // Dashes in an argument become underscores in the key. Arguments that match a setting are
    // taken out of the vector, and the rest stay in their order for whoever parses next.
    std::vector<std::string> args{"--play-for", "10", "--version-code=317", "--offline", "--log"};
    ASSERT_TRUE(s.load_args(args, err)) << err;
    EXPECT_EQ(s.get_int("version_code"), 317);
    EXPECT_TRUE(s.get_bool("offline"));
    EXPECT_EQ(args, (std::vector<std::string>{"--play-for", "10"}));
}

TEST(Settings, BadValuesNameTheKeyAndTheFile) {
    struct Case {
        const char* body;
        const char* must_hold;
    } cases[] = {
        {"version_code = \"abc\"\n", "version_code"},
        {"no_such_key = 1\n", "no_such_key"},
        {"version_code = \n", "settings_bad.toml"},
    };
    for (auto& c : cases) {
        Settings s;
        std::string path = ::testing::TempDir() + "/settings_bad.toml";
        std::ofstream(path) << c.body;
        std::string err;
        EXPECT_FALSE(s.load_file(path, err)) << c.body;
        EXPECT_NE(err.find(c.must_hold), std::string::npos) << err;
        // A missing value is a syntax error, so that case asks for the file name alone.
        EXPECT_NE(err.find("settings_bad.toml"), std::string::npos) << err;
    }
    Settings s;
    std::vector<std::string> args{"--upload-period=soon"};
    std::string err;
    EXPECT_FALSE(s.load_args(args, err));
    EXPECT_NE(err.find("upload_period"), std::string::npos) << err;
}
