/*
 * Feeds the table reader small texts, random bytes and real files, and checks the rows and typed
 * cells that come back. The string tests compare cleaned cell text first, then the kind and number
 * given to each cell. The random test has no expected rows, so it checks rules that must hold for
 * whatever input comes up. The folder tests write their own files and read them through the
 * resource lookup, and the city test holds the shipped table to a list kept here in stage order. A
 * last test covers the log's echo to stderr.
 */
#include "game/progression/CSVReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/shell/TextCodes.h"

namespace cb {
namespace {

using TextRow = std::map<std::string, std::string>;

// Reduces typed cells to their cleaned text so that whole tables compare with plain literals. Kind
// and number are dropped here; CellTypes checks those.
std::vector<TextRow> Texts(const std::vector<CsvRow>& rows) {
    std::vector<TextRow> out;
    for (const CsvRow& row : rows) {
        TextRow t;
        for (const auto& [key, value] : row) t[key] = value.Text();
        out.push_back(std::move(t));
    }
    return out;
}

// For failure messages. The brackets make blanks at either end of a cell visible, and an empty
// table prints a line of its own instead of nothing.
std::string Show(const std::vector<TextRow>& rows) {
    std::string s;
    for (const TextRow& row : rows) {
        s += "{";
        for (const auto& [k, v] : row) s += " [" + k + "]=[" + v + "]";
        s += " }\n";
    }
    return s.empty() ? "(no rows)\n" : s;
}

// A cell missing from a row and an empty cell are different expectations: under the header "a,b,c"
// the line "1" gives only a, while under "a,b" the line "1," gives b as empty text.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<TextRow> rows;
};

TEST(CsvParse, Table) {
    // Several cases pin the order of the steps. In the backslash case, <\/ br> first loses its
    // backslash and only then matches the line break escape; the other order would leave the
    // escape in the cell. Likewise commas are split before </ comma> is replaced, so the comma it
    // yields does not start a new cell.
    const ParseCase cases[] = {
        {"empty text", "", {}},
        {"header only", "a,b", {}},
        {"header and one break", "a,b\n", {}},
        {"one row", "a,b\n1,2", {{{"a", "1"}, {"b", "2"}}}},
        {"trailing LF adds no row", "a,b\n1,2\n", {{{"a", "1"}, {"b", "2"}}}},
        {"trailing CR LF adds no row", "a,b\r\n1,2\r\n", {{{"a", "1"}, {"b", "2"}}}},
        {"CR LF", "a,b\r\nx,1\r\ny,2", {{{"a", "x"}, {"b", "1"}}, {{"a", "y"}, {"b", "2"}}}},
        {"LF CR", "a,b\n\rx,1\n\ry,2", {{{"a", "x"}, {"b", "1"}}, {{"a", "y"}, {"b", "2"}}}},
        {"LF", "a,b\nx,1\ny,2", {{{"a", "x"}, {"b", "1"}}, {{"a", "y"}, {"b", "2"}}}},
        {"CR", "a,b\rx,1\ry,2", {{{"a", "x"}, {"b", "1"}}, {{"a", "y"}, {"b", "2"}}}},
        {"mixed breaks and blank lines", "a\r\n\nx\r\r\n\ry\n\n\rz\r",
         {{{"a", "x"}}, {{"a", "y"}}, {{"a", "z"}}}},
        {"quoted comma stays in the cell", "a,b\n\"x,y\",z", {{{"a", "x,y"}, {"b", "z"}}}},
        {"quoted commas in the middle", "a,b,c\n1,\"p, q, r\",3",
         {{{"a", "1"}, {"b", "p, q, r"}, {"c", "3"}}}},
        {"every surrounding quote is removed", "a,b\n\"\"\"x\"\",\"\"\"\"",
         {{{"a", "x"}, {"b", ""}}}},
        {"only outer quotes are removed", "a,b\n\"say \"\"hi\"\"\",z",
         {{{"a", "say \"\"hi"}, {"b", "z"}}}},
        // One quote: commas before it are followed by an odd count.
        {"unbalanced quote", "a,b,c\nx,\"y,z", {{{"a", "x,\"y"}, {"b", "z"}}}},
        {"line break escape", "a\nline</ br>two</ br>", {{{"a", "line\ntwo\n"}}}},
        {"comma escape", "a,b\n1</ comma>000,x", {{{"a", "1,000"}, {"b", "x"}}}},
        {"backslashes removed", "a\nC:\\dir\\\\file", {{{"a", "C:dirfile"}}}},
        {"backslash removed before escapes", "a\n<\\/ br>", {{{"a", "\n"}}}},
        {"quote after backslash survives", "a\n\"x\\\"y\"", {{{"a", "x\"y"}}}},
        {"comment lines",
         "a,b\n// note,1\n   //x\n\t/ /y\n/x\nx // kept,2",
         {{{"a", "/x"}}, {{"a", "x // kept"}, {"b", "2"}}}},
        {"a comment-looking header is still the header", "//h\nx", {{{"//h", "x"}}}},
        {"empty first field skips the line", "a,b\n,5\nx,7\n,\n", {{{"a", "x"}, {"b", "7"}}}},
        {"blank or quoted first field is not empty", "a,b\n ,5\n\"\",6",
         {{{"a", " "}, {"b", "5"}}, {{"a", ""}, {"b", "6"}}}},
        {"short line fills what it has", "a,b,c\n1", {{{"a", "1"}}}},
        {"long line drops the extra fields", "a,b\n1,2,3,4", {{{"a", "1"}, {"b", "2"}}}},
        {"trailing comma makes an empty cell", "a,b\n1,", {{{"a", "1"}, {"b", ""}}}},
        {"repeated column name keeps the later cell", "k,k,m\n1,2,3\n4",
         {{{"k", "2"}, {"m", "3"}}, {{"k", "4"}}}},
        {"header names are used as they stand", "\"a\", b\\\n1,2",
         {{{"\"a\"", "1"}, {" b\\", "2"}}}},
    };
    // The check is not fatal, so one failing case still lets the later ones run.
    for (const ParseCase& c : cases) {
        const std::vector<TextRow> got = Texts(CSVReader::Parse(c.text));
        EXPECT_EQ(got, c.rows) << c.name << "\n got:\n" << Show(got) << " want:\n" << Show(c.rows);
    }
}

// Both numbers are expected whatever the kind. A Float cell also carries its value cut towards
// zero in i, or 0 where that does not fit an int: 1.5 gives 1, 3e9 gives 0. A Text cell has 0 in
// both.
struct TypeCase {
    const char* cell;
    CsvValue::Kind kind;
    int i;
    float f;
};

TEST(CsvParse, CellTypes) {
    using K = CsvValue::Kind;
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // The float beside 2147483647 is really 2147483648, the nearest one there is, yet the cell
    // must stay an Int.
    const TypeCase cases[] = {
        {"42", K::Int, 42, 42.0f},
        {"-7", K::Int, -7, -7.0f},
        {"+5", K::Int, 5, 5.0f},
        {"007", K::Int, 7, 7.0f},
        {"\"12\"", K::Int, 12, 12.0f},
        {" 12 ", K::Int, 12, 12.0f},
        {"2147483647", K::Int, 2147483647, 2147483647.0f},
        {"-2147483648", K::Int, -2147483647 - 1, -2147483648.0f},
        // Past 32 bits an integer is a float, and past float range it is text.
        {"2147483648", K::Float, 0, 2147483648.0f},
        {"-2147483649", K::Float, -2147483647 - 1, -2147483649.0f},  // rounds to -2^31
        {"99999999999999999999999999999999999999999", K::Text, 0, 0.0f},
        {"1.5", K::Float, 1, 1.5f},
        {"-2.75", K::Float, -2, -2.75f},
        {".5", K::Float, 0, 0.5f},
        {"5.", K::Float, 5, 5.0f},
        {"1e3", K::Float, 1000, 1000.0f},
        {"2.5E-2", K::Float, 0, 0.025f},
        {"3e9", K::Float, 0, 3e9f},
        {"1e39", K::Text, 0, 0.0f},
        {"", K::Text, 0, 0.0f},
        {"abc", K::Text, 0, 0.0f},
        {"12abc", K::Text, 0, 0.0f},
        {"1 2", K::Text, 0, 0.0f},
        {"1.2.3", K::Text, 0, 0.0f},
        {"0x1A", K::Text, 0, 0.0f},
        {"inf", K::Text, 0, 0.0f},
        {"nan", K::Text, 0, 0.0f},
        {"-", K::Text, 0, 0.0f},
        {".", K::Text, 0, 0.0f},
        {"e5", K::Text, 0, 0.0f},
        {"1e", K::Text, 0, 0.0f},
        {"1</ comma>000", K::Text, 0, 0.0f},
    };
    for (const TypeCase& c : cases) {
        // The cell goes in the second column because a line whose first field is empty is skipped:
        // the "" case would otherwise produce no row to look at.
        const std::vector<CsvRow> rows = CSVReader::Parse(std::string("k,v\nx,") + c.cell);
        // Fatal, since the next line indexes the first row.
        ASSERT_EQ(rows.size(), 1u) << c.cell;
        const CsvValue& v = rows[0].at("v");
        EXPECT_EQ(v.kind, c.kind) << c.cell;
        EXPECT_EQ(v.i, c.i) << c.cell;
        EXPECT_EQ(v.f, c.f) << c.cell;
        // AsInt gives the fallback for anything but an Int, even when i holds a usable number: 1.5
        // has i = 1 but must return -99.
        if (c.kind == K::Int) {
            EXPECT_EQ(v.AsInt(-99), c.i) << c.cell;
        } else {
            EXPECT_EQ(v.AsInt(-99), -99) << c.cell;
        }
        // AsFloat is wider than AsInt: Int and Float cells both give their number, and only Text
        // falls back.
        EXPECT_EQ(v.AsFloat(-99.0f), c.kind == K::Text ? -99.0f : c.f) << c.cell;
    }
    // Text() is the cleaned cell, not a reformatted number.
    const std::vector<CsvRow> rows = CSVReader::Parse("v\n\"007\"");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("v").Text(), "007");
}

// A small generator with its state held by the caller. The same seed gives the same sequence on
// each run, so the input number in a failure message is enough to get that text again. The
// unsigned sums and products are meant to wrap.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An empty part counts as contained, even in empty text, so a column with an empty name passes the
// header check below.
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Random text heavy in the characters that mean something to the reader. Every other
// input gets a fixed header so rows are also checked against known columns.
TEST(CsvParse, RandomInputKeepsInvariants) {
    // Repeats set the odds: a comma or a quote is three times as likely as the letter a.
    static const std::string kAlphabet = ",,,\"\"\"\r\r\n\n//\\\\<>  \tabAB19.-e+";
    // Sequences that single random characters would seldom spell out whole.
    static const char* const kPieces[] = {"</ br>", "</ comma>", "//", "\r\n", "\n\r", "\"\""};
    std::uint64_t state = 20240611;
    for (int n = 0; n < 10000; ++n) {
        // Odd inputs get the known header, even ones take whatever first line the random text
        // makes.
        const bool knownHeader = n % 2 == 1;
        std::string text = knownHeader ? "a,b,c\n" : "";
        const std::size_t length = SplitMix64(state) % 201;
        // The 6 is the length of "a,b,c\n", so the random part has the same range, 0 to 200, with
        // or without it. A piece added near the end can run a few characters over.
        while (text.size() < length + (knownHeader ? 6 : 0)) {
            // One draw makes both choices: the low three bits pick the branch (one in eight a
            // piece, one in eight a raw byte, the rest from the alphabet) and the bits from the
            // eighth up pick the item, so the two do not sway each other.
            const std::uint64_t r = SplitMix64(state);
            if (r % 8 == 0) {
                text += kPieces[(r >> 8) % (sizeof kPieces / sizeof kPieces[0])];
            } else if (r % 8 == 1) {
                text += static_cast<char>((r >> 8) & 0xFF);  // any byte at all
            } else {
                text += kAlphabet[(r >> 8) % kAlphabet.size()];
            }
        }
        SCOPED_TRACE("input #" + std::to_string(n));

        const std::vector<CsvRow> rows = CSVReader::Parse(text);

        // With no break in the text the search returns npos, and substr then takes all of it as
        // the header line.
        const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
        std::size_t breaks = 0;
        for (char c : text) breaks += (c == '\r' || c == '\n');
        // N breaks make at most N + 1 lines, and the first is the header. "a,b\n1,2" has one break
        // and one row.
        ASSERT_LE(rows.size(), breaks);
        for (const CsvRow& row : rows) {
            ASSERT_FALSE(row.empty());
            if (knownHeader) {
                // A line with an empty first field is dropped, so a row that exists must have its
                // first column.
                ASSERT_EQ(row.count("a"), 1u);
            }
            for (const auto& [key, value] : row) {
                if (knownHeader) {
                    ASSERT_TRUE(key == "a" || key == "b" || key == "c") << key;
                } else {
                    // Header names are taken as they stand, so each key must appear literally in
                    // the first line.
                    ASSERT_TRUE(Contains(firstLine, key)) << key;
                }
                const std::string& t = value.Text();
                // Cleaning must leave no backslash and neither escape behind, even where removing
                // a backslash is what completes the escape.
                ASSERT_FALSE(Contains(t, "\\") || Contains(t, "</ br>") || Contains(t, "</ comma>"))
                    << t;
                switch (value.kind) {
                    case CsvValue::Kind::Int:
                        ASSERT_EQ(value.AsInt(-1), value.i) << t;
                        ASSERT_EQ(value.f, static_cast<float>(value.i)) << t;
                        break;
                    case CsvValue::Kind::Float:
                        // A number too large for a float must have become Text, not infinity.
                        ASSERT_TRUE(std::isfinite(value.f)) << t;
                        break;
                    case CsvValue::Kind::Text:
                        ASSERT_EQ(value.i, 0) << t;
                        ASSERT_EQ(value.f, 0.0f) << t;
                        break;
                }
            }
        }
    }
}

// A fresh folder under the system temp dir, removed afterwards.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp fills in the X's in place.
        char pattern[] = "/tmp/cb_csv_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing out of the teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the line breaks byte for byte. The stream is a temporary, so the file
        // is closed by the end of the statement and can be read straight away.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    std::string dir_;
};

using FolderResourcesTest = TempDir;

TEST_F(FolderResourcesTest, FindsCsvThenTxtAndReportsMissing) {
    Write("Table.csv", "a\r\n1\r\n");
    Write("Notes.txt", "n\nhello");
    Write("Both.csv", "from csv");
    Write("Both.txt", "from txt");
    // The \xBF escape ends at the N only because N is no hex digit; a first column name starting
    // with A to F or a digit would be taken into the escape.
    Write("Bom.csv", "\xEF\xBB\xBFNo,Key\n1,X");
    // A folder with a table's file name must count as missing, not as an empty table.
    std::filesystem::create_directory(dir_ + "/Folder.csv");

    // The folder may be given with or without its closing slash.
    for (const std::string& dir : {dir_, dir_ + "/"}) {
        const FolderResources res(dir);
        EXPECT_EQ(res.LoadText("Table"), std::optional<std::string>("a\r\n1\r\n"));
        EXPECT_EQ(res.LoadText("Notes"), std::optional<std::string>("n\nhello"));
        EXPECT_EQ(res.LoadText("Both"), std::optional<std::string>("from csv"));
        EXPECT_EQ(res.LoadText("Missing"), std::nullopt);
        EXPECT_EQ(res.LoadText("Folder"), std::nullopt);
        EXPECT_EQ(res.LoadText("Table.csv"), std::nullopt);  // names carry no extension
    }
    const FolderResources res(dir_);
    EXPECT_TRUE(CSVReader::FileExist(res, "Table"));
    EXPECT_FALSE(CSVReader::FileExist(res, "Missing"));
    // Read turns a missing table into no rows, so a caller that must tell it from an empty one has
    // to ask FileExist.
    EXPECT_TRUE(CSVReader::Read(res, "Missing").empty());
    EXPECT_EQ(Texts(CSVReader::Read(res, "Table")), (std::vector<TextRow>{{{"a", "1"}}}));
    // A byte order mark from a spreadsheet export is not part of the first name.
    EXPECT_EQ(Texts(CSVReader::Read(res, "Bom")), (std::vector<TextRow>{{{"No", "1"}, {"Key", "X"}}}));
}

TEST(CityData, ShippedTableReadsAsEightCitiesInStageOrder) {
    // The expected values for one row. The codes come from the game's TextCode constants, so the
    // table and the code cannot drift apart unnoticed.
    struct City {
        const char* key;
        const char* name;
        const char* country;
        int target;
        int cityCode, countryCode;
    };
    namespace T = TextCode;
    const City cities[] = {
        {"SEOUL", "Seoul", "Korea", 10, T::CITY_SEOUL, T::COUNTRY_KOREA},
        {"TOKYO", "Tokyo", "Japan", 10, T::CITY_TOKYO, T::COUNTRY_JAPAN},
        {"PARIS", "Paris", "France", 11, T::CITY_PARIS, T::COUNTRY_FRANCE},
        {"NEWYORK", "New York", "USA", 11, T::CITY_NEW_YORK, T::COUNTRY_USA},
        {"DODGECITY", "Dodge City", "USA", 12, T::CITY_DODGE_CITY, T::COUNTRY_USA},
        {"CAIRO", "Cairo", "Egypt", 12, T::CITY_CAIRO, T::COUNTRY_EGYPT},
        {"HONGKONG", "Hong Kong", "China", 13, T::CITY_HONG_KONG, T::COUNTRY_CHINA},
        {"NEWCITY", "New City", "Future", 14, T::CITY_NEW_CITY, T::COUNTRY_FUTURE},
    };
    const std::vector<std::string> columns = {
        "No",         "Key",          "Prefix",  "StageNo", "City_Name",    "City_Code", "Country_Name",
        "Country_Code", "R_Color", "G_Color", "B_Color", "Target_Value", "Max_Value"};

    const FolderResources res(CB_TABLES_DIR);
    ASSERT_TRUE(CSVReader::FileExist(res, "City_Data"));
    const std::vector<CsvRow> rows = CSVReader::Read(res, "City_Data");
    ASSERT_EQ(rows.size(), 8u);
    std::set<std::vector<int>> colours;
    for (int n = 0; n < 8; ++n) {
        const CsvRow& row = rows[n];
        SCOPED_TRACE(cities[n].key);
        // The size together with the one-by-one count below means exactly these columns: an extra
        // one fails as a missing one does.
        ASSERT_EQ(row.size(), columns.size());
        for (const std::string& col : columns) ASSERT_EQ(row.count(col), 1u) << col;
        EXPECT_EQ(row.at("No").kind, CsvValue::Kind::Int);
        // No counts from 1 and StageNo from 0: the third row has No 3, prefix theme_03_ and
        // StageNo 2.
        EXPECT_EQ(row.at("No").i, n + 1);
        EXPECT_EQ(row.at("Key").Text(), cities[n].key);
        EXPECT_EQ(row.at("Prefix").Text(), "theme_0" + std::to_string(n + 1) + "_");
        // The fallback -1 matches no stage, so a cell that is not an integer cannot pass for stage
        // 0.
        EXPECT_EQ(row.at("StageNo").AsInt(-1), n);
        EXPECT_EQ(row.at("City_Name").Text(), cities[n].name);
        EXPECT_EQ(row.at("City_Code").AsInt(), cities[n].cityCode);
        EXPECT_EQ(row.at("Country_Name").Text(), cities[n].country);
        EXPECT_EQ(row.at("Country_Code").AsInt(), cities[n].countryCode);
        EXPECT_EQ(row.at("Target_Value").AsInt(), cities[n].target);
        EXPECT_EQ(row.at("Max_Value").AsInt(), 14);
        std::vector<int> rgb;
        for (const char* c : {"R_Color", "G_Color", "B_Color"}) {
            const CsvValue& v = row.at(c);
            EXPECT_EQ(v.kind, CsvValue::Kind::Int) << c;
            EXPECT_TRUE(v.i >= 0 && v.i <= 255) << c << " = " << v.i;
            rgb.push_back(v.i);
        }
        // The set drops repeated colours, so a size of eight at the end means no two cities share
        // one.
        colours.insert(rgb);
    }
    EXPECT_EQ(colours.size(), 8u) << "every city has its own background colour";
}

TEST(LogEcho, WritesWarningLinesToStderrOnlyWhenAsked) {
    Log log;
    testing::internal::CaptureStderr();
    log.Warn("quiet");
    log.SetEcho(true);
    log.Warn("table City_Data missing");
    // This also ends the capture, so it comes after the last warning.
    const std::string err = testing::internal::GetCapturedStderr();
    // The exact match proves that the earlier warning was not echoed, neither when it was logged
    // nor later when echo went on; the list below shows it was still kept.
    EXPECT_EQ(err, "warning: table City_Data missing\n");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"quiet", "table City_Data missing"}));
}

}  // namespace
}  // namespace cb
