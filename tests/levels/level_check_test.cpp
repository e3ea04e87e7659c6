/*
 * Follows a level from JSON text to verdict: parse errors, the geometry its pieces are sampled
 * into, the faults found in its road, and the take-off speed a jump needs. Two helpers wrap pieces
 * and items in a complete document and parse it, so a case spells out little more than what it is
 * about. The stages divide the work: parseLevelFile refuses malformed documents, while a
 * well-formed level with an undrivable road parses and has its problems listed by checkLevel.
 */
#include "levels/level_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace levels {
namespace {

// A text that does not parse fails the test but still yields an empty level, so the caller goes on
// without reading an empty optional.
LevelFile parsed(const std::string& text) {
    std::string error;
    auto level = parseLevelFile(text, "t.json", error);
    EXPECT_TRUE(level) << error;
    return level.value_or(LevelFile{});
}

/// A level from the garage at the origin heading +Z, with `pieces` and `items` as JSON.
std::string levelText(const std::string& pieces, const std::string& items = "[]",
                      const std::string& end = R"({"position": [0, 0, 100], "heading": 0})") {
    // The arguments are pasted in as they are and must be valid JSON themselves. The default end
    // lies 100 m straight ahead with the same heading, so a single 100 m straight meets it
    // exactly.
    return R"({"level": 3, "start": {"position": [0, 0, 0], "heading": 0}, "end": )" + end +
           R"(, "pieces": )" + pieces + R"(, "items": )" + items + "}";
}

TEST(LevelFileTest, ProblemsNameTheFileThePlaceAndTheKey) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"[", "t.json: not a JSON document"},
        {R"({"level": 3})", "t.json: the document: needs 'level', 'start', 'end' and 'pieces'"},
        {R"({"level": 15})", "'level' must be a whole number from 0 to 14"},
        {R"({"levle": 3})", "the document: unknown key 'levle'"},
        {R"({"level": 1, "start": {"heading": 0}})", "start: 'position' is missing"},
        {R"({"level": 1, "pieces": [{"straight": -5}]})", "piece 1: 'straight' must be above 0"},
        {R"({"level": 1, "pieces": [{"straight": 5}, {"bend": 5}]})", "piece 2: names no kind"},
        {R"({"level": 1, "pieces": [{"straight": 5, "turn": 10}]})",
         "piece 1: a straight takes no 'turn'"},
        {R"({"level": 1, "pieces": [{"curve": 5}]})", "piece 1: a curve needs a 'turn'"},
        {R"({"level": 1, "pieces": [{"straight": 5}], "items": [{"kind": "ufo", "at": 1}]})",
         "item 1: unknown kind 'ufo'"},
        {R"({"level": 1, "pieces": [{"straight": 5}], "items": [{"kind": "pickup"}]})",
         "item 1: needs a 'kind' and an 'at'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseLevelFile(c.text, "t.json", error)) << c.text;
        // The message may stand anywhere in the error. Texts such as {"level": 15} also lack other
        // keys, and the case holds whatever else the error says about them.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n" << error;
    }
}

TEST(RouteTest, CurvesAreArcsAndASquareOfThemClosesOnItsStart) {
    // A quarter turn of length L has radius 2L/pi: it ends one radius ahead and one aside.
    const float quarter = 100.0f;
    const float radius = 2.0f * quarter / 3.14159265f;
    const Route bend(parsed(levelText(R"([{"curve": 100, "turn": 90}])")));
    // Heading 0 looks along +Z and a positive turn bends towards +X, so both coordinates come out
    // at 63.66 m.
    EXPECT_NEAR(bend.samples().back().position.x, radius, 1e-3);
    EXPECT_NEAR(bend.samples().back().position.z, radius, 1e-3);
    EXPECT_NEAR(bend.samples().back().headingDegrees, 90.0f, 1e-4);

    // Three quarter turns lead to x 63.7, z -63.7 with heading 270. The last piece brings the
    // heading back to 0 but winds the other way on a tighter arc, so the road ends far from its
    // start: a matching heading alone does not close a loop.
    const Route square(parsed(levelText(R"([{"curve": 100, "turn": 90}, {"curve": 100, "turn": 90},
                                            {"curve": 100, "turn": 90}, {"curve": 100, "turn": -270}])")));
    EXPECT_GT(glm::length(square.samples().back().position), 1.0f) << "the last turn goes back";
    const Route loop(parsed(levelText(R"([{"curve": 400, "turn": 360}])")));
    EXPECT_NEAR(glm::length(loop.samples().back().position), 0.0f, 1e-3);
    EXPECT_NEAR(loop.length(), 400.0f, 1e-3);
}

TEST(RouteTest, SlopesEaseInAndOutWhileRampsAreSteepestAtTheLip) {
    const Route route(parsed(levelText(R"([{"slope": 50, "rise": 10}, {"ramp": 10, "rise": 2}])")));
    // Samples lie 1 m apart here, so an index reads as metres: 50 is the end of the slope, 25 its
    // middle, and 52 is 2 m up the ramp.
    const auto& s = route.samples();
    EXPECT_NEAR(s[50].position.y, 10.0f, 1e-4);
    EXPECT_LT(std::abs(s[1].grade), 0.02f) << "a slope starts level";
    // 1.5 x 10 / 50 = 0.3.
    EXPECT_NEAR(s[25].grade, 0.3f, 0.01f) << "and is steepest half way, 1.5 x rise / length";
    EXPECT_GT(s.back().grade, s[52].grade) << "a ramp is steepest at its lip";
    EXPECT_NEAR(s.back().position.y, 12.0f, 1e-4);
}

TEST(LevelCheckTest, EachKindOfFaultIsReportedWithItsPiece) {
    // The lengths add up to 100 m in every case but the 99 m one, which keeps the end point out of
    // the way of most other faults. The run-up of 32 m is the 20 m straight plus the 12 m ramp,
    // and the stunt would end at 80 + 30 = 110 m.
    struct Case {
        std::string pieces;
        std::string items;
        const char* problem;  // nullptr: the level passes
    } cases[] = {
        {R"([{"straight": 100}])", "[]", nullptr},
        {R"([{"straight": 99}])", "[]", "1.00 m and 0.00 degrees from the end point"},
        {R"([{"straight": 50}, {"curve": 0.1, "turn": 3}, {"straight": 49.9}])", "[]",
         "degrees from the end point"},
        {R"([{"straight": 100, "rise": 30}])", "[]", "piece 1 (straight) has a grade of 0.30"},
        {R"([{"straight": 80}, {"gap": 10}, {"straight": 10}])", "[]",
         "piece 2 (gap) does not follow a ramp"},
        {R"([{"straight": 68}, {"ramp": 12, "rise": 2}, {"gap": 20}])", "[]",
         "piece 3 (gap) has no road to land on"},
        {R"([{"straight": 20}, {"ramp": 12, "rise": 2}, {"gap": 18}, {"straight": 50}])", "[]",
         "run-up of 32.00 m allows"},
        {R"([{"straight": 100}])", R"([{"kind": "spikes", "at": 50, "offset": 6}])",
         "item 1 (spikes) stands off the road"},
        {R"([{"straight": 100}])", R"([{"kind": "stunt", "at": 80, "length": 30}])",
         "item 1 (stunt) lies beyond the route"},
    };
    for (const Case& c : cases) {
        const LevelSummary summary = checkLevel(parsed(levelText(c.pieces, c.items)));
        if (!c.problem) {
            // problems[0] is read only when the check fails, and then the list has at least one
            // entry.
            EXPECT_TRUE(summary.problems.empty()) << c.pieces << ": " << summary.problems[0];
            continue;
        }
        // One match is enough, because a case may raise further problems: the 30 m rise, for
        // instance, also ends high above the end point.
        const bool named = std::any_of(summary.problems.begin(), summary.problems.end(),
                                       [&](const std::string& problem) {
                                           return problem.find(c.problem) != std::string::npos;
                                       });
        EXPECT_TRUE(named) << c.pieces << " should report: " << c.problem;
    }
}

// The arguments are the lip's grade, the gap's length, the landing's height relative to the lip,
// and gravity. Grade 1 is the 45-degree lip, which needs the square root of 196.2, about 14 m/s.
TEST(LevelCheckTest, JumpSpeedFollowsTheFlightOfATruckOffTheLip) {
    // A 45-degree lip over 20 m of level gap needs v^2 = g * 20 (the classic range).
    EXPECT_NEAR(jumpSpeedNeeded(1.0f, 20.0f, 0.0f, 9.81f), std::sqrt(9.81f * 20.0f), 1e-3);
    // Landing lower needs less; a flat lip cannot reach a higher landing at all.
    EXPECT_LT(jumpSpeedNeeded(0.3f, 12.0f, -1.0f, 9.81f),
              jumpSpeedNeeded(0.3f, 12.0f, 0.0f, 9.81f));
    // A truck leaving a flat lip can only fall, so no speed reaches 0.5 m up; infinity says so and
    // compares as more than any real speed.
    EXPECT_TRUE(std::isinf(jumpSpeedNeeded(0.0f, 12.0f, 0.5f, 9.81f)));
}

}  // namespace
}  // namespace levels
