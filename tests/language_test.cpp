// The language table: every text the game uses exists in all three
// languages, the device language picks the column, fixed labels take their
// language's size and font once, and a damaged table still reads in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/progression/CSVReader.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

#ifndef CB_SOURCE_DIR
#error "CB_SOURCE_DIR must name the source tree"
#endif

namespace cb {
namespace {

// Each name is used twice: as the device language handed to Game and as the column header looked
// up in a table row, so the spelling must match both.
const char* const kLanguages[] = {"English", "Japanese", "Korean"};

// A file that cannot be opened reads as an empty string rather than an error, so callers have to
// check that they got something. Binary mode keeps the bytes as they are on disk.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every constant of TextCodes.h, by name.
std::map<std::string, int> CodeConstants() {
    const std::string src = ReadFile(std::string(CB_SOURCE_DIR) + "/game/shell/TextCodes.h");
    std::map<std::string, int> codes;
    // Only definitions of the form constexpr int NAME = digits; are seen. A constant written in
    // hex, with digit separators or as an expression would be passed over silently, and the tests
    // that loop over the result would not cover it.
    const std::regex def(R"(constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    for (std::sregex_iterator it(src.begin(), src.end(), def), end; it != end; ++it)
        codes[(*it)[1]] = std::stoi((*it)[2]);
    return codes;
}

// Tables handed to the game by name; a name not listed is a missing file.
class MapResources : public Resources {
public:
    // Keyed by the bare name the game asks for, such as language_table, with no folder or
    // extension. The value is the whole CSV text.
    std::map<std::string, std::string> files;
    std::optional<std::string> LoadText(const std::string& name) const override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

// A context with its language table loaded and its language chosen, the state each lookup below
// starts from. The services are filled in before the context is built from them, and being
// declared first they are also destroyed after it. The resources are held by pointer only, so the
// caller's object has to outlive this one.
struct Game {
    explicit Game(const Resources* res, const std::string& device) {
        services.resources = res;
        services.systemLanguage = device;
        ctx = std::make_unique<Context>(services);
        CLanguageControl::LoadFromFile(*ctx);
        CLanguageControl::CheckDevice(*ctx);
    }
    PlatformServices services;
    std::unique_ptr<Context> ctx;
};

// Built on the first call and kept until the program ends, so the address can be given to any Game
// without a lifetime concern.
const FolderResources& Shipped() {
    static const FolderResources res(std::string(CB_SOURCE_DIR) + "/assets/tables");
    return res;
}

TEST(LanguageTable, EveryCodeOfTheGameHasItsOwnTextInEveryLanguage) {
    const std::vector<CsvRow> rows = CSVReader::Read(Shipped(), "language_table");
    ASSERT_FALSE(rows.empty());
    // Points into rows, which is const and stays in scope for the whole test, so the pointers
    // remain valid.
    std::map<int, const CsvRow*> byCode;
    for (const CsvRow& row : rows) {
        const CsvValue& code = row.at("code");
        ASSERT_EQ(code.kind, CsvValue::Kind::Int) << "code cell " << code.text;
        // emplace refuses a key that is already present and returns false in second, which is how
        // a repeated code shows up. Lookups take the first row, so the text of a second one would
        // never be seen.
        EXPECT_TRUE(byCode.emplace(code.i, &row).second) << "code " << code.i << " has two rows";
    }

    const std::map<std::string, int> constants = CodeConstants();
    // Without this check an unreadable header would give an empty map, and the loops below would
    // pass without testing anything.
    ASSERT_GT(constants.size(), 1u) << "TextCodes.h could not be read";
    for (const std::string lang : kLanguages) {
        Game g(&Shipped(), lang);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(g.ctx->log.Warnings().empty()) << g.ctx->log.Warnings().front();
        for (const auto& [name, code] : constants) {
            auto it = byCode.find(code);
            ASSERT_NE(it, byCode.end()) << name << " (" << code << ") has no row";
            auto cell = it->second->find(lang);
            // The raw cell is checked as well as GetText, because GetText falls back to English
            // when a translation is missing and would hide the gap.
            EXPECT_TRUE(cell != it->second->end() && !cell->second.text.empty())
                << name << " (" << code << ") has no " << lang << " text";
            EXPECT_FALSE(CLanguageControl::GetText(*g.ctx, code).empty()) << name << " in " << lang;
        }
    }
}

TEST(LanguageTable, EveryLanguageOfARowHasTheSameBlanks) {
    const std::regex blank(R"(\{(\w+)\})");
    for (const CsvRow& row : CSVReader::Read(Shipped(), "language_table")) {
        // A multiset ignores order but keeps count: a translation may move {city} in front of
        // {level}, yet dropping one of two {city} blanks fails. A language without blanks gets an
        // empty set from operator[], so it still compares correctly.
        std::map<std::string, std::multiset<std::string>> found;
        for (const std::string lang : kLanguages) {
            const std::string& t = row.at(lang).text;
            for (std::sregex_iterator it(t.begin(), t.end(), blank), end; it != end; ++it) found[lang].insert((*it)[1]);
        }
        EXPECT_EQ(found["Japanese"], found["English"]) << "code " << row.at("code").text;
        EXPECT_EQ(found["Korean"], found["English"]) << "code " << row.at("code").text;
    }
}

TEST(LanguageTable, FillPutsValuesInTheBlanksAndPicksKoreanParticles) {
    struct Case {
        const char* text;
        const char* city;
        const char* want;
    };
    // The particle depends on the last syllable of the value. 뉴욕 ends in a consonant and takes 으로,
    // 도쿄 ends in a vowel and takes 로, and 서울 ends in ㄹ, which counts as a consonant for 은 but
    // takes 로 like a vowel. The rows after the Korean ones fix what must stay untouched: unknown
    // blanks, an unclosed brace and an empty text.
    const Case cases[] = {
        {"Travel to {city}?", "Paris", "Travel to Paris?"},
        {"{city}(으)로 이동할까요?", "서울", "서울로 이동할까요?"},      // final ㄹ takes 로
        {"{city}(으)로 이동할까요?", "뉴욕", "뉴욕으로 이동할까요?"},
        {"{city}(으)로 이동할까요?", "도쿄", "도쿄로 이동할까요?"},
        {"{city}을(를) 여세요.", "홍콩", "홍콩을 여세요."},
        {"{city}을(를) 여세요.", "카이로", "카이로를 여세요."},
        {"{city}이(가) 열렸어요", "파리", "파리가 열렸어요"},
        {"{city}은(는) 어때요", "서울", "서울은 어때요"},
        {"{city}와(과) 함께", "뉴욕", "뉴욕과 함께"},
        {"{city}을(를) 여세요.", "Paris", "Paris을(를) 여세요."},  // no Hangul before: both forms stay
        {"을(를) {city}", "서울", "을(를) 서울"},                    // a particle not after a blank stays
        {"{city} and {city}", "Cairo", "Cairo and Cairo"},
        {"{town} {city}", "Cairo", "{town} Cairo"},
        {"{city", "Cairo", "{city"},
        {"{city}", "{city}", "{city}"},                              // a value is not filled again
        {"", "Cairo", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLanguageControl::Fill(c.text, {{"city", c.city}}), c.want) << c.text << " / " << c.city;
    }
    // Brackets right after or around a blank are ordinary text unless they form a particle pair,
    // so ({value}) keeps its own and becomes (512).
    EXPECT_EQ(CLanguageControl::Fill("Lv {level} ({value})", {{"level", "9"}, {"value", "512"}}), "Lv 9 (512)");
}

// Labels get their words from the table: a label built or written with
// English words in the game's code is a text the other languages never see.
TEST(LanguageTable, NoLabelOfTheGameIsWrittenInCode) {
    // Both alternatives need at least one Latin letter between the quotes, so clearing a text with
    // "" or setting "0" is allowed while text = "Undo" is reported. A comparison with == does not
    // match, since only spaces or std::string( may stand between the equals sign and the quote.
    const std::regex literal(
        R"(UIText\([^,;]+,[^,;]+,[^,;]+,\s*"[^"]*[A-Za-z][^"]*")"   // a label built with words
        R"(|(->|\.)text\s*=\s*(std::string\()?"[^"]*[A-Za-z])");   // words written into a text
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(CB_SOURCE_DIR) + "/game")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::istringstream lines(ReadFile(e.path().string()));
        int n = 0;
        for (std::string line; std::getline(lines, line);) {
            ++n;
            // Everything from the first // on is cut off before matching, so English in a trailing
            // comment or a commented-out line is not reported.
            const std::size_t comment = line.find("//");
            if (std::regex_search(comment == std::string::npos ? line : line.substr(0, comment), literal))
                found.push_back(e.path().filename().string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    // Hits are collected first and reported one by one, so a single run lists every offending
    // line.
    for (const std::string& f : found)
        ADD_FAILURE() << f << "\n  (give the label a code of game/shell/TextCodes.h and its row in language_table.csv)";
}

TEST(LanguageTable, CityTableNamesResolveByCodeAndByWording) {
    const std::vector<CsvRow> cities = CSVReader::Read(Shipped(), "City_Data");
    ASSERT_FALSE(cities.empty());
    // City rows hold English wording, so the lookup by wording has to work whatever language the
    // device uses.
    for (const std::string lang : kLanguages) {
        Game g(&Shipped(), lang);
        for (const CsvRow& city : cities) {
            SCOPED_TRACE(city.at("Key").text + " in " + lang);
            for (const char* col : {"City_Code", "Country_Code"})
                EXPECT_FALSE(CLanguageControl::GetText(*g.ctx, city.at(col).AsInt()).empty()) << col;
            for (const char* col : {"City_Name", "Country_Name"}) {
                const std::string name = city.at(col).text;
                const int code = CLanguageControl::ReturnIndexFromText(*g.ctx, name);
                // 0 is the result for a wording the table does not have. The checks after it would
                // mean nothing with that code, so the test stops here.
                ASSERT_NE(code, 0) << col << " " << name;
                EXPECT_FALSE(CLanguageControl::GetTextCode(*g.ctx, name).empty()) << col;
                // Closes the circle: wording to code and back must give the same wording, which
                // fails if the name resolved to another text's code.
                EXPECT_EQ(CLanguageControl::EnglishText(*g.ctx, code), name) << col;
            }
        }
    }
}

TEST(LanguageTable, DeviceLanguagePicksColumnFontAndLabelSize) {
    struct Case {
        const char* device;
        const char* language;   // the column texts come from
        const char* undo;       // the text of the undo item
        const char* font;
        float size30, size25;   // a 30- and a 25-point label once filled
    };
    // The sizes fit a factor of 1.1 for Korean and 0.95 for Japanese with the fraction dropped: 25
    // becomes 27.5 and then 27, or 23.75 and then 23. Names are matched exactly, so korean in
    // lower case, an empty name and an unsupported language all end up in English at the built
    // size.
    const Case cases[] = {
        {"Korean", "Korean", "되돌리기", LanguageCode::krFont, 33, 27},
        {"Japanese", "Japanese", "元に戻す", LanguageCode::enFont, 28, 23},
        {"English", "English", "Undo", LanguageCode::enFont, 30, 25},
        {"French", "English", "Undo", LanguageCode::enFont, 30, 25},
        {"ChineseSimplified", "English", "Undo", LanguageCode::enFont, 30, 25},
        {"", "English", "Undo", LanguageCode::enFont, 30, 25},
        {"korean", "English", "Undo", LanguageCode::enFont, 30, 25},
        {"Klingon", "English", "Undo", LanguageCode::enFont, 30, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("device ") + c.device);
        Game g(&Shipped(), c.device);
        Context& ctx = *g.ctx;
        EXPECT_EQ(CLanguageControl::GetDefaultLang(ctx), c.language);
        EXPECT_EQ(CLanguageControl::GetText(ctx, TextCode::ITEM_UNDO), c.undo);
        EXPECT_STREQ(LanguageCode::ReturnFont(ctx), c.font);

        GameObject* a = ctx.CreateObject("A");
        GameObject* b = ctx.CreateObject("B");
        Text* ta = a->AddComponent<Text>();
        Text* tb = b->AddComponent<Text>();
        ta->fontSize = 30;
        tb->fontSize = 25;
        // Labels and codes are paired by position: the first label gets the undo text and the
        // second the score text.
        LanguageCode::ChangeFontRatio(ctx, {ta, tb}, {TextCode::ITEM_UNDO, TextCode::HUD_SCORE});
        EXPECT_EQ(ta->text, c.undo);
        EXPECT_EQ(ta->fontSize, c.size30);
        EXPECT_EQ(tb->fontSize, c.size25);
        EXPECT_EQ(ta->font, c.font);
        EXPECT_EQ(tb->text, CLanguageControl::GetText(ctx, TextCode::HUD_SCORE));

        // The composed texts take the font only, at their own size.
        GameObject* d = ctx.CreateObject("D");
        Text* td = d->AddComponent<Text>();
        td->fontSize = 40;
        LanguageCode::ApplyFont(ctx, td);
        EXPECT_EQ(td->fontSize, 40);
        EXPECT_EQ(td->font, c.font);
    }
}

TEST(LanguageTable, FixedLabelIsFilledOnceWhenFirstShown) {
    Game g(&Shipped(), "Korean");
    Context& ctx = *g.ctx;
    GameObject* popup = ctx.CreateObject("Popup");
    // Hiding the parent is enough to keep the label's behaviour from running, so the frame below
    // must leave the text empty.
    popup->SetActive(false);
    GameObject* label = ctx.CreateObject("Title Text", popup);
    Text* t = label->AddComponent<Text>();
    t->text = "";
    t->fontSize = 40;
    label->AddComponent<LanguageCode>()->code = TextCode::EXIT_TITLE;
    ctx.Frame(1.0 / 60);
    EXPECT_EQ(t->text, "") << "a hidden label waits for its first showing";

    // Three showings catch a factor applied again each time: 40 becomes 44 once, while a second
    // pass would give 48.
    for (int showing = 0; showing < 3; ++showing) {
        popup->SetActive(true);
        ctx.Frame(1.0 / 60);
        EXPECT_EQ(t->text, CLanguageControl::GetText(ctx, TextCode::EXIT_TITLE));
        EXPECT_EQ(t->fontSize, 44) << "sized once, not at every showing";
        EXPECT_EQ(t->font, LanguageCode::krFont);
        popup->SetActive(false);
        // A frame runs while the popup is hidden, so the next SetActive(true) is a real new
        // showing and not one merged into the same frame.
        ctx.Frame(1.0 / 60);
    }
}

TEST(LanguageTable, FixedLabelKeepsATextABehaviourWroteBeforeItWasShown) {
    Game g(&Shipped(), "Japanese");
    Context& ctx = *g.ctx;
    GameObject* popup = ctx.CreateObject("Settings");
    popup->SetActive(false);
    Text* t = ctx.CreateObject("Sound Text", popup)->AddComponent<Text>();
    t->fontSize = 40;
    // The order matters here: the label is given the code for sound on, then another text is
    // written before the first showing. That showing must keep the written text but still apply
    // the Japanese size, 40 to 38, and the font.
    LanguageCode::Attach(t, TextCode::SOUND_ON);
    t->text = CLanguageControl::GetText(ctx, TextCode::SOUND_OFF);  // the switch was found off
    popup->SetActive(true);
    ctx.Frame(1.0 / 60);
    EXPECT_EQ(t->text, "効果音 オフ");
    EXPECT_EQ(t->fontSize, 38);
    EXPECT_EQ(t->font, LanguageCode::enFont);
}

TEST(LanguageTable, LabelListsOfDifferentLengthsAreLeftAlone) {
    Game g(&Shipped(), "Korean");
    Context& ctx = *g.ctx;
    Text* t = ctx.CreateObject("T")->AddComponent<Text>();
    t->text = "as built";
    t->fontSize = 30;
    // The three calls cover more codes than labels, no codes and no labels. A mismatch changes
    // nothing at all, not even the pairs that would fit: the first label has a code to go with it
    // here, yet its size stays 30 and not the Korean 33.
    LanguageCode::ChangeFontRatio(ctx, {t}, {TextCode::YES, TextCode::NO});
    LanguageCode::ChangeFontRatio(ctx, {t}, {});
    LanguageCode::ChangeFontRatio(ctx, {}, {TextCode::YES});
    EXPECT_EQ(t->text, "as built");
    EXPECT_EQ(t->fontSize, 30);
}

TEST(LanguageTable, LookupsTakeTheFirstRowAndMatchWordingExactly) {
    MapResources res;
    // The rows set up one rule each: a repeated code, a wording that is only digits, and the
    // markers that stand for a comma and a line break inside a cell.
    res.files["language_table"] =
        "code,English,Japanese,Korean\n"
        "10000014,Undo,元に戻す,되돌리기\n"
        "10000014,Later undo,後,나중\n"
        "10009001,128,百二十八,백이십팔\n"
        "10009002,Two</ comma> lines</ br>here,二行,두 줄\n";
    Game g(&res, "Korean");
    Context& ctx = *g.ctx;
    EXPECT_EQ(CLanguageControl::GetText(ctx, 10000014), "되돌리기");
    EXPECT_EQ(CLanguageControl::ReturnStringIndexNumber(ctx, 10000014), 0);
    // Row numbers start at 0 after the header and count repeated rows too, so the fourth data row
    // is 3.
    EXPECT_EQ(CLanguageControl::ReturnStringIndexNumber(ctx, 10009002), 3);
    EXPECT_EQ(CLanguageControl::ReturnStringIndexNumber(ctx, 42), -1);
    EXPECT_EQ(CLanguageControl::GetTextCode(ctx, "Undo"), "되돌리기");
    EXPECT_EQ(CLanguageControl::GetTextCode(ctx, "undo"), "") << "wording is case-sensitive";
    EXPECT_EQ(CLanguageControl::ReturnIndexFromText(ctx, "128"), 0) << "a number cell is not a wording";
    EXPECT_EQ(CLanguageControl::ReturnIndexFromText(ctx, "Two, lines\nhere"), 10009002);
    EXPECT_EQ(CLanguageControl::GetTextCode(ctx, "Nowhere"), "");
    EXPECT_EQ(CLanguageControl::GetText(ctx, 0), "");
    // Failed lookups are ordinary results, either 0, -1 or an empty string, and add no warning.
    // Neither does the repeated code.
    EXPECT_TRUE(ctx.log.Warnings().empty());
}

TEST(LanguageTable, DamagedTableLeavesEveryLabelReadableInEnglishWithOneWarning) {
    const std::string header = "code,English,Japanese,Korean\n";
    // An intact row placed beside the damaged one in most cases, so the damage is confined to a
    // single row and not the whole table.
    const std::string good = "10000015,Upgrade,アップグレード,업그레이드\n";
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nullopt: no table at all
        int code;                         // a code whose Korean text is at stake
        const char* korean;               // what it shows on a Korean device
        int warnings;
    };
    // A row with the wrong number of cells is not used at all, because its cells no longer line
    // up: with the stray comma, 戻す would land in the Korean column. An empty cell costs only that
    // language, so an empty English cell still leaves the Korean text. Columns are found by header
    // name, so their order is free. However many rows are damaged, there is one warning.
    const Case cases[] = {
        {"a sound table", header + "10000014,Undo,元に戻す,되돌리기\n" + good, 10000014, "되돌리기", 0},
        {"no table", std::nullopt, 10000014, "Undo", 1},
        {"an empty file", std::string(), 10000014, "Undo", 1},
        {"a header only", header, 10000014, "Undo", 1},
        {"a missing last cell", header + "10000014,Undo,元に戻す\n" + good, 10000014, "Undo", 1},
        {"an empty cell", header + "10000014,Undo,元に戻す,\n" + good, 10000014, "Undo", 1},
        {"an empty English cell", header + "10000014,,元に戻す,되돌리기\n" + good, 10000014, "되돌리기", 1},
        {"a stray comma", header + "10000014,Undo,元に,戻す,되돌리기\n" + good, 10000014, "Undo", 1},
        {"two rows short and one long",
         header + "10000014,Undo\n10000016,Remove,削除\n10000057,Mode,モ,ード,모드\n" + good, 10000014, "Undo", 1},
        {"an extra language column", "code,English,Japanese,Korean,French\n10000014,Undo,元に戻す,되돌리기,Annuler\n" + good,
         10000014, "되돌리기", 0},
        {"no Korean column", "code,English,Japanese\n10000014,Undo,元に戻す\n10000015,Upgrade,アップグレード\n", 10000014,
         "Undo", 1},
        {"columns in another order", "Korean,code,English,Japanese\n되돌리기,10000014,Undo,元に戻す\n", 10000014,
         "되돌리기", 0},
        {"a code that is not a number", header + "1000001x,Undo,元に戻す,되돌리기\n" + good, 10000014, "Undo", 1},
    };
    const std::map<std::string, int> constants = CodeConstants();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapResources res;
        if (c.file) res.files["language_table"] = *c.file;
        Game g(&res, "Korean");
        Context& ctx = *g.ctx;
        EXPECT_EQ(CLanguageControl::GetText(ctx, c.code), c.korean);
        EXPECT_EQ(static_cast<int>(ctx.log.Warnings().size()), c.warnings);
        // The small tables here lack rows for most codes, and one case has no table, so this holds
        // only if English texts are available from outside the table.
        for (const auto& [name, code] : constants)
            EXPECT_FALSE(CLanguageControl::GetText(ctx, code).empty()) << name << " reads empty";
        // A second load in the same run neither reads again nor warns again.
        CLanguageControl::LoadFromFile(ctx);
        // Counted after every constant has been looked up, so this also shows that falling back to
        // English does not warn for each text.
        EXPECT_EQ(static_cast<int>(ctx.log.Warnings().size()), c.warnings);
    }
}

}  // namespace
}  // namespace cb
