// Tests of how the Linux and web layers read the Options dialog's level field.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/level_field.h"
#include "tests/level_field_cases.h"

namespace {

TEST(LevelField, ReadsTheFieldAsTheWindowsUpDownDoes) {
    for (const LevelFieldCase& c : LevelFieldCases) {
        SCOPED_TRACE(std::string("\"") + c.Text + "\"");
        // The quotes make leading or trailing blanks visible in a failure message.
        int32_t level = -1;
        // The level starts at -1 in each round, so a write made before a refusal would show up in
        // the next check.
        EXPECT_EQ(LevelInField(c.Text, OptionsFieldLow, OptionsFieldHigh, &level), c.Chosen);
        EXPECT_EQ(level, c.Chosen ? c.Level : -1) << "a refused text leaves the level alone";
    }
}

TEST(LevelField, NeitherLengthNorAStrayByteMakesALevel) {
    // Text is a std::string because a zero byte must count: "5\0" has size 2, so the scan stops at
    // 1 and refuses it.
    const struct {
        std::string Text;
        bool Chosen;
        // Read for accepted rows only; the 0 in refused rows is never compared.
        int32_t Level;
    } cases[] = {
        {std::string(5000, '0') + "7", true, 7},
        {std::string(5000, '9'), false, 0},
        {std::string(5000, ' ') + "5", true, 5},
        {"\t\r\n5", true, 5},
        {std::string("5\0", 2), false, 0},
        {std::string("\0"
                     "5",
                     2),
         false, 0},
        {"+-5", false, 0},
        {"+", false, 0},
        {"- 5", false, 0},
        {"\xef\xbc\x97", false, 0}, // a full-width 7
        {"\xa0"
         "5",
         false, 0}, // a no-break space is not a blank
    };
    for (const auto& c : cases) {
        // Twelve characters keep the 5000-character rows from flooding the trace.
        SCOPED_TRACE(c.Text.substr(0, 12));
        int32_t level = -1;
        EXPECT_EQ(LevelInField(c.Text, OptionsFieldLow, OptionsFieldHigh, &level), c.Chosen);
        EXPECT_EQ(level, c.Chosen ? c.Level : -1);
    }
}

} // namespace
