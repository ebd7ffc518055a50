#include "game/shell/CLanguageControl.h"

#include <string_view>

namespace cb {
namespace {

constexpr const char* kCodeColumn = "code";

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
        if (damaged && k < damaged->size() && (*damaged)[k]) continue;
        const CsvValue* e = Cell(rows[k], CLanguageControl::kEnglish);
        if (!e || e->kind != CsvValue::Kind::Text || e->text != english) continue;
        const CsvValue* c = Cell(rows[k], kCodeColumn);
        return c && c->kind == CsvValue::Kind::Int ? c->i : 0;
    }
    return 0;
}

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
    d.m_bLoadFromFile = true;
    d.builtIn = CSVReader::Parse(BuiltInTable());

    const std::optional<std::string> text =
        ctx.resources() ? ctx.resources()->LoadText(kTableName) : std::optional<std::string>();
    if (!text) {
        ctx.log.Warn("the language table is missing: texts show in English");
        return;
    }
    CsvShape shape;
    d.languageDataFromCSVFile = CSVReader::Parse(*text, &shape);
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
    if (int code = FindWording(d.languageDataFromCSVFile, &d.damaged, strValue)) return code;
    return FindWording(d.builtIn, nullptr, strValue);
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
    return l.empty() ? std::string(kEnglish) : l;
}

}  // namespace cb
