// The shared reader of the tools' sources: a number is the whole token and
// within its range or nothing; a key = value source names the line of each
// problem; files that are not regular or too long are refused; a write that
// does not land is reported.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/reals_cases.h"
#include "tools/source/source.h"

namespace {

TEST(SourceNumbers, OnlyTheWholeTokenWithinItsRange) {
    struct Case {
        const char* token;
        bool ok;
        long long value;
    };
    const Case ints[] = {
        {"0", true, 0},     {"42", true, 42},    {"-7", true, -7},   {"+7", true, 7},    {"100", true, 100},
        {"101", false, 0},  {"-101", false, 0},  {"", false, 0},     {"+", false, 0},    {"-", false, 0},
        {"++1", false, 0},  {"+-1", false, 0},   {" 1", false, 0},   {"1 ", false, 0},   {"1x", false, 0},
        {"0x10", false, 0}, {"1e2", false, 0},   {"1.0", false, 0},  {"4294967396", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : ints) {
        long long v = 0;
        EXPECT_EQ(source::parseInt(c.token, -100, 100, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
    const Case unsignedCases[] = {
        {"0x0C00", true, 0x0C00}, {"4096", true, 4096}, {"0xFFFF", true, 0xFFFF}, {"0x10000", false, 0},
        {"0x1G00", false, 0},     {"0x", false, 0},     {"-1", false, 0},         {"+1", false, 0},
        {"0x-1", false, 0},       {"65536", false, 0},
    };
    for (const Case& c : unsignedCases) {
        unsigned long long v = 0;
        EXPECT_EQ(source::parseUnsigned(c.token, 0xFFFF, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(v, static_cast<unsigned long long>(c.value)) << c.token;
        }
    }
    struct Real {
        const char* token;
        bool ok;
        double value;
    };
    const Real reals[] = {
        {"0.6", true, 0.6}, {"1", true, 1.0},    {"1e-3", true, 0.001}, {"-0.5", true, -0.5}, {".5", true, 0.5},
        {"nan", false, 0},  {"inf", false, 0},   {"-inf", false, 0},    {"1e9", false, 0},    {"2", false, 0},
        {"0.6x", false, 0}, {"", false, 0},      {"0,5", false, 0},
    };
    for (const Real& c : reals) {
        double v = 0;
        EXPECT_EQ(source::parseReal(c.token, -1.0, 1.0, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.token;
        }
    }
}

// The song sources are read natively and in the page's WebAssembly, whose
// C libraries differ: the same values on both, correctly rounded (the same
// table is checked under Node by tests/web/reals_test.cpp).
TEST(SourceNumbers, RealsAreReadTheSameOnEveryBuild) {
    for (const reals::Case& c : reals::kCases) {
        double v = 12345;
        EXPECT_EQ(source::parseReal(c.token, -1.7976931348623157e308, 1.7976931348623157e308, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(std::memcmp(&v, &c.value, sizeof v), 0) << c.token << " read as " << v;
        }
    }
    // The generated tokens against the C++ library's own correctly rounded
    // reader, then their digest, which the WebAssembly build must match.
    std::uint64_t state = 20100501;
    int differ = 0;
    for (int i = 0; i < reals::kGenerated; ++i) {
        const std::string t = reals::generatedToken(state);
        double ours = 0, reference = 0;
        const bool ok = source::parseReal(t, -1.7976931348623157e308, 1.7976931348623157e308, ours);
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), reference);
        const bool referenceOk = ec == std::errc{} && end == t.data() + t.size() && std::isfinite(reference);
        if (ok != referenceOk || (ok && std::memcmp(&ours, &reference, sizeof ours) != 0)) {
            if (++differ <= 5) ADD_FAILURE() << t << ": " << ours << " (" << ok << "), from_chars " << reference;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(reals::generatedHash(), reals::kGeneratedHash) << std::hex << reals::generatedHash();
}

TEST(SourceNumbers, ErrorsNameThePlaceTheFieldAndTheRange) {
    try {
        source::readInt("300", 0, 255, {"skins.txt", 7}, "grunge.plate");
        FAIL() << "accepted 300";
    } catch (const source::Error& e) {
        EXPECT_STREQ(e.what(), "skins.txt:7: grunge.plate: '300' is not a whole number 0..255");
    }
    EXPECT_THROW(source::readReal("nan", 0, 1, {"skins.txt", 11}, "grunge.rustAmount"), source::Error);
    EXPECT_DOUBLE_EQ(source::readReal("0.25", 0, 1, {"f", 1}, "x"), 0.25);
}

TEST(SourceKeyValues, EachProblemWithItsLine) {
    const std::string text =
        "# comment\n"
        "  \n"
        "a = 1\n"
        "b=two words \r\n"
        "no equals sign\n"
        " = value without key\n"
        "a = again\n"
        "c = x = y\n"
        "d =\n";
    std::vector<source::LineProblem> problems;
    const source::KeyValues kv = source::parseKeyValues("k.txt", text, source::Separator::Equals, problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 5);
    EXPECT_EQ(problems[1].line, 6);
    EXPECT_EQ(problems[2].line, 7);
    EXPECT_NE(problems[2].message.find("'a' is given twice"), std::string::npos);
    ASSERT_NE(kv.find("b"), nullptr);
    EXPECT_EQ(kv.find("b")->value, "two words");
    EXPECT_EQ(kv.find("b")->line, 4);
    EXPECT_EQ(kv.find("a")->value, "1");
    EXPECT_EQ(kv.find("c")->value, "x = y");
    EXPECT_EQ(kv.find("d")->value, "");
    EXPECT_EQ(kv.find("missing"), nullptr);
    try {
        kv.require("missing");
        FAIL();
    } catch (const source::Error& e) {
        EXPECT_STREQ(e.what(), "k.txt: no missing");
    }

    // Blank separation: "key values...", '#' starts a comment anywhere.
    problems.clear();
    const source::KeyValues p = source::parseKeyValues(
        "p.txt", "grunge.plate   54 56 60   # metal\ncarbon.title THE CHARTS\nbare\n", source::Separator::Blank, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(p.find("grunge.plate")->value, "54 56 60");
    EXPECT_EQ(p.find("carbon.title")->value, "THE CHARTS");
    EXPECT_EQ(p.find("bare")->value, "");
}

TEST(SourceFiles, OnlyRegularFilesOfTheirSizeAreRead) {
    const std::string dir = ::testing::TempDir() + "qv_source_test";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/ten.txt";
    std::ofstream(file) << "0123456789";
    std::string bytes, error;
    EXPECT_TRUE(source::readFile(file, 10, bytes, error)) << error;
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(source::readFile(file, 9, bytes, error));
    EXPECT_NE(error.find(file + ": 10 bytes"), std::string::npos) << error;
    EXPECT_FALSE(source::readFile(dir, 100, bytes, error));
    EXPECT_EQ(error, dir + ": not a regular file");
    EXPECT_FALSE(source::readFile("/dev/zero", 100, bytes, error));
    EXPECT_FALSE(source::readFile(dir + "/missing", 100, bytes, error));
    EXPECT_EQ(error.rfind(dir + "/missing: cannot read", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

TEST(SourceFiles, AWriteThatDoesNotLandIsReported) {
    std::string error;
    EXPECT_FALSE(source::writeFile("/dev/full", "x", error));
    EXPECT_EQ(error.rfind("/dev/full: cannot write", 0), 0u) << error;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));  // a device is never removed
    EXPECT_FALSE(source::writeFile("/nonexistent-folder/x.txt", "x", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.txt"), std::string::npos);
    const std::string file = ::testing::TempDir() + "qv_source_write.txt";
    ASSERT_TRUE(source::writeFile(file, "written", error)) << error;
    std::string back;
    ASSERT_TRUE(source::readFile(file, 100, back, error));
    EXPECT_EQ(back, "written");
    std::remove(file.c_str());
}

}  // namespace
