/*
 * Checks the reading of property lists into nested ValueMaps, the parsing of geometry texts such
 * as {{1,2},{3,4}}, and the conversions between kinds of Value. Unreadable input is answered with
 * defaults: an empty map and one line on stderr for a file, zero geometry for a text, and 0, false
 * or empty for a value that does not convert. Whole maps are compared where possible, so an entry
 * that is missing, extra or of the wrong kind shows up.
 */
#include "engine/io/PlistReader.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using engine::PlistReader;
using engine::Rect;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using engine_io_test::lineCount;
using engine_io_test::writeFile;
using test_support::TemporaryFolder;

namespace {

const std::string kAtlas = std::string(LUMORA_TEST_ROOT) + "/fixtures/io/atlas.plist";

TEST(PlistReader, ReadsAnAtlasIntoNestedMaps) {
    // Geometry stays in the map as text, with its spaces as written; only the FromString calls
    // further down turn it into numbers.
    const ValueMap expected = {
        {"frames",
         ValueMap{
             {"poker_back.png",
              ValueMap{
                  {"frame", "{{2,2},{90,128}}"}, {"offset", "{0,0}"}, {"rotated", false}, {"sourceSize", "{90,128}"}}},
             {"poker_face.png", ValueMap{{"frame", "{{94, 2}, {90, 128}}"},
                                         {"offset", "{-1.5,2}"},
                                         {"rotated", true},
                                         {"sourceSize", "{ 93 , 132 }"}}},
         }},
        {"metadata", ValueMap{{"format", 2},
                              {"scale", 0.5},
                              {"size", "{256,256}"},
                              {"textureFileName", "poker.png"},
                              {"note", "cards & chips"},
                              {"aliases", ValueVector{"back", -7, ValueMap{}, ValueVector{}}}}},
    };
    const ValueMap atlas = PlistReader::readFile(kAtlas);
    EXPECT_EQ(atlas, expected);

    const ValueMap& face = atlas.at("frames").asValueMap().at("poker_face.png").asValueMap();
    EXPECT_EQ(face.at("rotated").getType(), Value::Type::Boolean);
    EXPECT_EQ(PlistReader::rectFromString(face.at("frame").asString()), Rect(94, 2, 90, 128));
    EXPECT_EQ(PlistReader::pointFromString(face.at("offset").asString()), Vec2(-1.5f, 2));
    EXPECT_EQ(PlistReader::sizeFromString(face.at("sourceSize").asString()), Size(93, 132));
    EXPECT_EQ(atlas.at("metadata").asValueMap().at("format").getType(), Value::Type::Integer);
}

TEST(PlistReader, RefusedInputGivesEmptyMapAndOneLineNamingTheFile) {
    struct Case {
        const char* what;
        const char* content; // null: no file at all
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"empty file", ""},
        {"broken XML", "<plist><dict><key>a</key>"},
        {"XML without a plist", "<dict><key>a</key><string>b</string></dict>"},
        {"a plist of an array", "<plist><array><string>a</string></array></plist>"},
    };
    TemporaryFolder folder{"lumora-io"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the file name, so the cases do not overwrite each other and
        // the path of the missing file stays free.
        const std::string file = folder / (std::string(c.what) + ".plist");
        if (c.content)
            writeFile(file, c.content);

        testing::internal::CaptureStderr();
        const ValueMap read = PlistReader::readFile(file);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(lineCount(message), 1) << message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
    }
}

TEST(PlistReader, KeysPairWithTheValueThatFollowsThem) {
    // The key lonely is followed by another key instead of a value and is dropped, without taking
    // the 12 that belongs to a. The key a comes twice, and the later 13 replaces the 12.
    const ValueMap read = PlistReader::readString("<plist><dict>"
                                                  "<key>lonely</key>"
                                                  "<key>a</key><integer> 12 </integer>"
                                                  "<key>b</key><real>-0.25</real>"
                                                  "<key>a</key><integer>13</integer>"
                                                  "</dict></plist>",
                                                  "inline");
    EXPECT_EQ(read, (ValueMap{{"a", 13}, {"b", -0.25}}));
}

TEST(PlistReader, DeepNestingIsCutOffWithoutExhaustingTheStack) {
    // A reader that called itself once for each level could run out of stack at this depth.
    const int depth = 100000;
    std::string xml = "<plist><dict><key>deep</key>";
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    // An entry behind the nest shows that the reader finds its place again after cutting the
    // arrays off.
    xml += "<key>after</key><string>still read</string></dict></plist>";

    const ValueMap read = PlistReader::readString(xml, "deep");
    EXPECT_EQ(read.at("after").asString(), "still read");
    int levels = 0;
    Value level = read.at("deep");
    while (!level.asValueVector().empty()) {
        // The front element lives inside level, so it is copied out first; assigning it straight
        // to level would overwrite the vector that holds it.
        const Value inner = level.asValueVector().front();
        level = inner;
        ++levels;
    }
    // The exact limit is left open: it only has to allow more than 10 levels and stop short of
    // 100000.
    EXPECT_GT(levels, 10);
    EXPECT_LT(levels, depth);
}

TEST(PlistReader, GeometryTextForms) {
    struct RectCase {
        const char* text;
        Rect expected;
    };
    // Spaces and exponents are accepted, so 1e2 reads as 100. A malformed text gives the empty
    // rectangle as a whole, not a partly filled one: {{1,2},{3}} does not keep its 1 and 2. Text
    // after the last brace and infinite numbers are refused as well.
    const RectCase rects[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}},
        {" { { 1.5 , -2 } , { 30 , 40.25 } } ", {1.5f, -2, 30, 40.25f}},
        {"{{1e2,0},{0,0}}", {100, 0, 0, 0}},
        {"", {}},
        {"{1,2}", {}},
        {"{{1,2},{3}}", {}},
        {"{{1,2},{3,4}", {}},
        {"{{1,2},{3,4}}x", {}},
        {"{{1,2};{3,4}}", {}},
        {"{{a,2},{3,4}}", {}},
        {"{{inf,2},{3,4}}", {}},
    };
    for (const RectCase& c : rects)
        EXPECT_EQ(PlistReader::rectFromString(c.text), c.expected) << c.text;

    struct PairCase {
        const char* text;
        float first, second;
    };
    const PairCase pairs[] = {
        {"{3,4}", 3, 4},   {" {-1.5 ,\t2} ", -1.5f, 2}, {"{3}", 0, 0},     {"3,4", 0, 0},
        {"{3,4,5}", 0, 0}, {"{{3,4}}", 0, 0},           {"{nan,1}", 0, 0},
    };
    // Points and sizes share one text form, so each text goes through both parsers.
    for (const PairCase& c : pairs) {
        EXPECT_EQ(PlistReader::pointFromString(c.text), Vec2(c.first, c.second)) << c.text;
        EXPECT_EQ(PlistReader::sizeFromString(c.text), Size(c.first, c.second)) << c.text;
    }
}

TEST(Value, ConvertsBetweenScalarKinds) {
    struct Case {
        Value value;
        const char* text;
        int integer;
        double real;
        bool flag;
    };
    // Integers are cut towards zero: "12.5" gives 12 and -0.75 gives 0. The flag of -0.75 is still
    // true, so it cannot be taken from the integer. A text that is no number gives 0 and false but
    // keeps its text, while a map has no text form and gives an empty one.
    const Case cases[] = {
        {Value(12), "12", 12, 12.0, true},
        {Value(-0.75), "-0.75", 0, -0.75, true},
        {Value(true), "true", 1, 1.0, true},
        {Value("38"), "38", 38, 38.0, true},
        {Value("12.5"), "12.5", 12, 12.5, true},
        {Value("abc"), "abc", 0, 0.0, false},
        {Value(), "", 0, 0.0, false},
        {Value(ValueMap{{"a", 1}}), "", 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.asString(), c.text);
        EXPECT_EQ(c.value.asInt(), c.integer);
        EXPECT_EQ(c.value.asDouble(), c.real);
        EXPECT_EQ(c.value.asBool(), c.flag);
    }
    // Asking a number for a map gives an empty map instead of failing.
    EXPECT_TRUE(Value(12).asValueMap().empty());
    // Equality looks at the kind as well as the content: true converts to 1 but does not equal it.
    EXPECT_FALSE(Value(1) == Value(true));
}

} // namespace
