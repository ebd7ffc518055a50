#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Context.h"
#include "game/progression/CSVReader.h"

namespace cb {

// The run's language table and the language its texts are taken from.
struct LanguageData {
    std::string defaultLanguageCode = "English";  // the column that lookups by wording search
    std::string m_strLanguageCode = "English";    // the column texts are taken from
    std::vector<CsvRow> languageDataFromCSVFile;
    bool m_bLoadFromFile = false;
    bool m_didCheckDevice = false;
    // The English texts built into the program: what a label shows when the
    // shipped table lacks its row or its cell.
    std::vector<CsvRow> builtIn;
    // Rows of the shipped table whose cells cannot be trusted (a line with
    // more fields than the header): their texts come from the built-in English.
    std::vector<bool> damaged;
};

// Texts of the language table in the current language. Codes are the
// constants of TextCodes.h; the English wording serves as a key as well.
class CLanguageControl {
public:
    static constexpr const char* kEnglish = "English";
    static constexpr const char* kKorean = "Korean";
    static constexpr const char* kJapanese = "Japanese";
    static constexpr const char* kTableName = "language_table";

    static LanguageData& Data(Context& ctx) { return ctx.Get<LanguageData>(); }

    // Reads the table the first time; later calls do nothing. A missing or
    // damaged table logs one warning and leaves every text readable in English.
    static void LoadFromFile(Context& ctx);
    // Chooses the language once per run from the device's language: Korean
    // and Japanese as they are, English for every other language.
    static void CheckDevice(Context& ctx);
    // The language the device language plays in.
    static std::string LanguageForDevice(const std::string& deviceLanguage);
    // Whether the table serves this language name.
    static bool IsServedLanguage(const std::string& name);

    // The text of `code` in the current language; empty for an unknown code.
    static std::string GetText(Context& ctx, int iTextCode);
    // The position of the first row with that code, or -1.
    static int ReturnStringIndexNumber(Context& ctx, int index);
    // The code of the first row whose English text is exactly `strValue`, or 0.
    static int ReturnIndexFromText(Context& ctx, const std::string& strValue);
    // The current-language form of an English text; empty when unknown.
    static std::string GetTextCode(Context& ctx, const std::string& TextStr);
    // The English text of `code`, the key GetTextCode finds it by.
    static std::string EnglishText(Context& ctx, int code);

    // Fills the blanks of a text: each "{name}" takes its value (values are
    // not filled again; an unknown blank stays as written). Korean particles
    // written in both forms after a blank ("(으)로", "을(를)", "이(가)",
    // "은(는)", "와(과)") take the form the word before them calls for.
    using Blanks = std::vector<std::pair<std::string, std::string>>;
    static std::string Fill(const std::string& text, const Blanks& blanks);

    static std::string GetDefaultLang(Context& ctx);
    static std::string GetLanguageString(Context& ctx) { return Data(ctx).m_strLanguageCode; }
    // Sets the current language; the device check does not change it afterwards.
    static void SetDefaultLang(Context& ctx, const std::string& strCode);
    // "ChineseSimplified" or "ChineseTraditional" for a Chinese device, else English.
    static std::string GetLanguageCodeForChinese(const std::string& deviceLanguage);

    // The table built into the program (the shipped table as it was built).
    static const char* BuiltInTable();
};

}  // namespace cb
