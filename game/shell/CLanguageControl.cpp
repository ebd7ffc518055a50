/*
 * Turns text codes, or English wordings, into texts of the current language. Two tables serve the
 * lookups: the shipped one, whose damaged rows are passed over, and the built-in one, which
 * supplies English when the shipped one fails. The lookups load the tables on first use, and
 * GetText then lets the device's language be chosen, unless SetDefaultLang has already settled it.
 * Fill is separate from the tables: it puts values into a text's blanks and fits Korean particles
 * to them.
 */
#include "game/shell/CLanguageControl.h"

#include <string_view>

namespace cb {
namespace {

constexpr const char* kCodeColumn = "code";

// Null means the row has no such column. The pointer leads into the row itself, so it must not be
// kept beyond the table's life.
const CsvValue* Cell(const CsvRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : &it->second;
}

// The position of the first row whose code cell is the whole number `code`.
int FindCode(const std::vector<CsvRow>& rows, int code) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const CsvValue* c = Cell(rows[k], kCodeColumn);
        if (c && c->kind == CsvValue::Kind::Int && c->i == code) return static_cast<int>(k);
    }
    return -1;
}

// The code of the first row whose English cell is that very text, or 0.
int FindWording(const std::vector<CsvRow>& rows, const std::vector<bool>* damaged, const std::string& english) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Only the shipped table has damage marks; the built-in one is searched with null here.
        if (damaged && k < damaged->size() && (*damaged)[k]) continue;
        const CsvValue* e = Cell(rows[k], CLanguageControl::kEnglish);
        if (!e || e->kind != CsvValue::Kind::Text || e->text != english) continue;
        const CsvValue* c = Cell(rows[k], kCodeColumn);
        return c && c->kind == CsvValue::Kind::Int ? c->i : 0;
    }
    return 0;
}

// A missing cell and an empty one both come back as an empty string, which the lookups take as the
// sign to try the next source.
std::string NonEmptyCell(const CsvRow& row, const std::string& column) {
    const CsvValue* v = Cell(row, column);
    return v ? v->text : std::string();
}

}  // namespace

bool CLanguageControl::IsServedLanguage(const std::string& name) {
    return name == kEnglish || name == kKorean || name == kJapanese;
}

std::string CLanguageControl::LanguageForDevice(const std::string& deviceLanguage) {
    return IsServedLanguage(deviceLanguage) ? deviceLanguage : std::string(kEnglish);
}

std::string CLanguageControl::GetLanguageCodeForChinese(const std::string& deviceLanguage) {
    if (deviceLanguage == "Chinese" || deviceLanguage == "ChineseSimplified") return "ChineseSimplified";
    if (deviceLanguage == "ChineseTraditional") return "ChineseTraditional";
    return kEnglish;
}

void CLanguageControl::LoadFromFile(Context& ctx) {
    LanguageData& d = Data(ctx);
    if (d.m_bLoadFromFile) return;
    // Set before the reading, so a missing table is neither looked for nor warned about again.
    d.m_bLoadFromFile = true;
    // Parsed before the shipped table is looked for, because the early return below must still
    // leave the English texts in place.
    d.builtIn = CSVReader::Parse(BuiltInTable());

    const std::optional<std::string> text =
        ctx.resources() ? ctx.resources()->LoadText(kTableName) : std::optional<std::string>();
    if (!text) {
        ctx.log.Warn("the language table is missing: texts show in English");
        return;
    }
    CsvShape shape;
    d.languageDataFromCSVFile = CSVReader::Parse(*text, &shape);
    // Holds one mark for each row. GetText and EnglishText index it by row position without a
    // range check, so its size must match the table's.
    d.damaged.assign(d.languageDataFromCSVFile.size(), false);

    // A line with more fields than the header has a stray comma: its cells
    // stand in the wrong columns; so may a line whose code is not a whole
    // number. A line with fewer fields, or an empty cell, lacks some of its
    // texts; those show in English.
    int damaged = 0, incomplete = 0;
    std::string first;
    for (std::size_t k = 0; k < d.languageDataFromCSVFile.size(); ++k) {
        const CsvRow& row = d.languageDataFromCSVFile[k];
        bool bad = false;
        const CsvValue* code = Cell(row, kCodeColumn);
        // With a header of 4 columns, a line of 5 fields is damaged and none of its cells are
        // used, while a line of 3 with a sound code is only incomplete and keeps the texts it has.
        if (shape.fields[k] > shape.columns || !code || code->kind != CsvValue::Kind::Int) {
            d.damaged[k] = true;
            ++damaged;
            bad = true;
        } else {
            for (const char* lang : {kEnglish, kKorean, kJapanese}) {
                if (NonEmptyCell(row, lang).empty()) bad = true;
            }
            if (bad) ++incomplete;
        }
        // Only the first bad row is named in the warning; "?" stands for a row without a code
        // cell.
        if (bad && first.empty()) first = code ? code->text : std::string("?");
    }
    if (d.languageDataFromCSVFile.empty()) {
        ctx.log.Warn("the language table has no rows: texts show in English");
    } else if (damaged + incomplete > 0) {
        ctx.log.Warn("the language table has " + std::to_string(damaged) + " damaged and " +
                     std::to_string(incomplete) + " incomplete rows (first: code " + first +
                     "): their missing texts show in English");
    }
}

// Call it after LoadFromFile: an empty table is noticed only once the loading has run, and as the
// choice is made once, a call before it would keep the device's language.
void CLanguageControl::CheckDevice(Context& ctx) {
    LanguageData& d = Data(ctx);
    if (d.m_didCheckDevice) return;
    d.m_didCheckDevice = true;
    std::string lang = LanguageForDevice(ctx.platform().systemLanguage);
    // Without a shipped table every text is the built-in English.
    if (d.m_bLoadFromFile && d.languageDataFromCSVFile.empty()) lang = kEnglish;
    d.m_strLanguageCode = lang;
}

int CLanguageControl::ReturnStringIndexNumber(Context& ctx, int index) {
    return FindCode(Data(ctx).languageDataFromCSVFile, index);
}

// Tries the current language, then the English cell of the same row, then the built-in English. A
// damaged row goes straight to the built-in table; a code that no source can serve gives an empty
// string.
std::string CLanguageControl::GetText(Context& ctx, int iTextCode) {
    LoadFromFile(ctx);
    CheckDevice(ctx);
    LanguageData& d = Data(ctx);
    const int k = ReturnStringIndexNumber(ctx, iTextCode);
    if (k >= 0 && !d.damaged[static_cast<std::size_t>(k)]) {
        const CsvRow& row = d.languageDataFromCSVFile[static_cast<std::size_t>(k)];
        std::string t = NonEmptyCell(row, GetDefaultLang(ctx));
        if (t.empty()) t = NonEmptyCell(row, d.defaultLanguageCode);
        if (!t.empty()) return t;
    }
    const int b = FindCode(d.builtIn, iTextCode);
    return b >= 0 ? NonEmptyCell(d.builtIn[static_cast<std::size_t>(b)], d.defaultLanguageCode) : std::string();
}

int CLanguageControl::ReturnIndexFromText(Context& ctx, const std::string& strValue) {
    LoadFromFile(ctx);
    LanguageData& d = Data(ctx);
    // A code of 0 means "not found" here, so it leads on to the built-in table.
    if (int code = FindWording(d.languageDataFromCSVFile, &d.damaged, strValue)) return code;
    return FindWording(d.builtIn, nullptr, strValue);
}

// Follows GetText's order without the current language, so a wording changed in the shipped table
// wins over the built-in one, just as it does in ReturnIndexFromText.
std::string CLanguageControl::EnglishText(Context& ctx, int code) {
    LoadFromFile(ctx);
    LanguageData& d = Data(ctx);
    const int k = FindCode(d.languageDataFromCSVFile, code);
    if (k >= 0 && !d.damaged[static_cast<std::size_t>(k)]) {
        std::string t = NonEmptyCell(d.languageDataFromCSVFile[static_cast<std::size_t>(k)], d.defaultLanguageCode);
        if (!t.empty()) return t;
    }
    const int b = FindCode(d.builtIn, code);
    return b >= 0 ? NonEmptyCell(d.builtIn[static_cast<std::size_t>(b)], d.defaultLanguageCode) : std::string();
}

namespace {

// The Hangul syllable that ends `s`, or 0 (UTF-8, three bytes a syllable).
char32_t LastHangulSyllable(const std::string& s) {
    if (s.size() < 3) return 0;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[s.size() - 3 + k]); };
    // Accepts only a three-byte UTF-8 character: a lead byte 1110xxxx and two bytes 10xxxxxx. A
    // shorter character at the end, such as a Latin letter or a digit, fails here.
    if ((b(0) & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
    // Joins the 4, 6 and 6 payload bits. For "가", bytes EA B0 80, this gives 0xA000 + 0xC00 + 0 =
    // 0xAC00, the first syllable of the range.
    const char32_t c = (static_cast<char32_t>(b(0) & 0x0F) << 12) | (static_cast<char32_t>(b(1) & 0x3F) << 6) |
                       static_cast<char32_t>(b(2) & 0x3F);
    return c >= 0xAC00 && c <= 0xD7A3 ? c : 0;
}

// After a word ending in a Hangul syllable, the particle written in both
// forms takes the one that word calls for; after anything else it stays.
void PickParticle(std::string& out, std::string_view& rest) {
    struct Pair {
        std::string_view written, afterConsonant, afterVowel;
        bool rieulTakesVowelForm;  // "(으)로": a final ㄹ takes "로"
    };
    static constexpr Pair kPairs[] = {
        {"(으)로", "으로", "로", true}, {"을(를)", "을", "를", false}, {"이(가)", "이", "가", false},
        {"은(는)", "은", "는", false},   {"와(과)", "과", "와", false},
    };
    // `out` already ends with the filled value; if that value was empty, the text before the blank
    // decides.
    const char32_t last = LastHangulSyllable(out);
    if (!last) return;
    for (const Pair& p : kPairs) {
        if (rest.substr(0, p.written.size()) != p.written) continue;
        // Unicode orders the syllables in runs of 28, one for each final consonant or none. "산" is
        // 0xC0B0, 5296 past the start, and 5296 % 28 = 4, so "(으)로" becomes "으로". "울" is 0xC6B8,
        // 6840 past it, remainder 8, so "서울" takes "로" but still "을".
        const int final = static_cast<int>((last - 0xAC00) % 28);  // 0: none, 8: ㄹ
        const bool consonant = final != 0 && !(p.rieulTakesVowelForm && final == 8);
        out.append(consonant ? p.afterConsonant : p.afterVowel);
        rest.remove_prefix(p.written.size());
        return;
    }
}

}  // namespace

std::string CLanguageControl::Fill(const std::string& text, const Blanks& blanks) {
    std::string out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t open = rest.find('{');
        if (open == std::string_view::npos) break;
        out.append(rest.substr(0, open));
        rest.remove_prefix(open);
        const std::size_t close = rest.find('}');
        const Blanks::value_type* hit = nullptr;
        if (close != std::string_view::npos) {
            const std::string_view name = rest.substr(1, close - 1);
            for (const auto& b : blanks) {
                // If a name is given twice, its first value is used.
                if (b.first == name) {
                    hit = &b;
                    break;
                }
            }
        }
        // Only the brace is passed on as text, so a real blank behind it is still found: with name
        // = 5, "{a{name}" becomes "{a5". Each pass takes at least one character off `rest`, which
        // ends the loop.
        if (!hit) {
            out.push_back('{');
            rest.remove_prefix(1);
            continue;
        }
        out.append(hit->second);
        rest.remove_prefix(close + 1);
        PickParticle(out, rest);
    }
    out.append(rest);
    return out;
}

std::string CLanguageControl::GetTextCode(Context& ctx, const std::string& TextStr) {
    return GetText(ctx, ReturnIndexFromText(ctx, TextStr));
}

void CLanguageControl::SetDefaultLang(Context& ctx, const std::string& strCode) {
    Data(ctx).m_strLanguageCode = strCode;
    Data(ctx).m_didCheckDevice = true;
}

std::string CLanguageControl::GetDefaultLang(Context& ctx) {
    const std::string& l = Data(ctx).m_strLanguageCode;
    // An empty language code reads as English here, while GetLanguageString returns it as it is.
    return l.empty() ? std::string(kEnglish) : l;
}

}  // namespace cb
