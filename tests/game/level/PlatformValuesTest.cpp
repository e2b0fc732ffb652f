/*
 * Pins down the stored form of PlatformValues: six numbers in a JSON array, in field order, exact
 * to the last bit after a save and a load. The save-file tests go through SaveFile in a scoped
 * data folder, while the form itself and the refusals are checked directly on the serializer.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/PlatformValues.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Kestrow::Pelloran::Level::PlatformValues;
using Serializer = savefile::Serializer<PlatformValues>;

// The first three values agree with each other: 180 degrees at speed 90 take 2 s.
PlatformValues Sample(float direction, float delayAfterStart) {
    return PlatformValues{2.0f, 180.0f, 90.0f, direction, 0.5f, delayAfterStart};
}

class PlatformValuesTest : public ::testing::Test {
  protected:
    testsupport::ScopedDataFolder dataFolder;
};

// ToJson() does write TimeToTravel as its first number, yet a loaded record holds 0 there. Code
// that loads records cannot rely on that field.
TEST_F(PlatformValuesTest, RoundTripThroughTheSaveFileDropsOnlyTimeToTravel) {
    // The values 1234.5678 and the largest float are compared with plain equality, so the stored
    // text must keep enough digits to restore the same float.
    const std::vector<PlatformValues> cases{
        Sample(1.0f, 0.0f), Sample(-1.0f, -0.5f), Sample(1.0f, 1234.5678f),
        PlatformValues{0.25f, 180.0f, 720.0f, -1.0f, 0.0f, std::numeric_limits<float>::max()}};
    for (const PlatformValues& written : cases) {
        SCOPED_TRACE(written.ToString());
        ASSERT_TRUE(savefile::SaveFile::Save("platform", written));
        const std::optional<PlatformValues> read =
            savefile::SaveFile::Load<PlatformValues>("platform");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->TimeToTravel, 0.0f);
        EXPECT_EQ(read->Distance, written.Distance);
        EXPECT_EQ(read->Speed, written.Speed);
        EXPECT_EQ(read->Direction, written.Direction);
        EXPECT_EQ(read->Delay, written.Delay);
        EXPECT_EQ(read->DelayAfterLevelStart, written.DelayAfterLevelStart);
    }
}

TEST_F(PlatformValuesTest, AListOfRecordsKeepsItsOrder) {
    const std::vector<PlatformValues> written{Sample(1.0f, 0.0f), Sample(-1.0f, 1.0f),
                                              Sample(1.0f, 3.5f)};
    ASSERT_TRUE(savefile::SaveFile::Save("platforms", written));
    const auto read = savefile::SaveFile::Load<std::vector<PlatformValues>>("platforms");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ((*read)[i].Direction, written[i].Direction);
        EXPECT_EQ((*read)[i].DelayAfterLevelStart, written[i].DelayAfterLevelStart);
    }
}

TEST_F(PlatformValuesTest, WritesSixFloatsInFieldOrder) {
    const nlohmann::json json = Serializer::ToJson(PlatformValues{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(json, nlohmann::json::parse("[1.0, 2.0, 3.0, 4.0, 5.0, 6.0]"));
}

// Covers too few values, too many, an object instead of an array, and a text or null in place of a
// number. All five texts are valid JSON, so the exception has to come from FromJson().
TEST_F(PlatformValuesTest, MalformedRecordsAreRefused) {
    const char* const cases[] = {"[1, 2, 3, 4, 5]", "[1, 2, 3, 4, 5, 6, 7]", "{\"Speed\": 90}",
                                 "[1, 2, \"fast\", 4, 5, 6]", "[1, 2, 3, null, 5, 6]"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Serializer::FromJson(nlohmann::json::parse(text)), nlohmann::json::exception);
    }
}

// The time to reach is 2 + 1.5 = 3.5, travel time plus start delay. The Delay of 0.5 is not part
// of it.
TEST_F(PlatformValuesTest, TextFormNamesEveryFieldAndTheTimeToReach) {
    EXPECT_EQ(PlatformValues({2.0f, 180.0f, 90.0f, -1.0f, 0.5f, 1.5f}).ToString(),
              "Distance: 180 Speed: 90 Direction: -1 Delay: 0.5 DelayAfterLevelStart: 1.5 "
              "TimeToTravel: 2 TimeToReach: 3.5");
}

}  // namespace
