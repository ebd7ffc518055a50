/*
 * Puts labels into the current language: text, font and scaled size. Attach only leaves a
 * component with its code on the label; the filling waits for Awake, which goes through
 * ChangeFontRatio to ChangeFontTo. ChangeFontRatio and ApplyFont call LoadFromFile and CheckDevice
 * before the language is read; ChangeFontTo makes neither call itself.
 */
#include "game/shell/LanguageCode.h"

#include "engine/Context.h"
#include "game/shell/CLanguageControl.h"

namespace cb {

float LanguageCode::RatioFor(const std::string& language) {
    if (language == CLanguageControl::kKorean) return 1.1f;
    if (language == CLanguageControl::kJapanese) return 0.95f;
    if (language == CLanguageControl::kEnglish || language == "Chinese" || language == "ChineseTraditional" ||
        language == "ChineseSimplified")
        return 1.0f;
    // Zero makes ChangeFontRatio return before it touches a label, so text, font and size all stay
    // as they were.
    return 0.0f;
}

const char* LanguageCode::ReturnFont(Context& ctx) {
    return CLanguageControl::GetDefaultLang(ctx) == CLanguageControl::kKorean ? krFont : enFont;
}

void LanguageCode::ChangeFontRatio(Context& ctx, const std::vector<Text*>& myTextList,
                                   const std::vector<int>& myTextCodeList) {
    CLanguageControl::LoadFromFile(ctx);
    CLanguageControl::CheckDevice(ctx);
    const float ratio = RatioFor(CLanguageControl::GetDefaultLang(ctx));
    if (ratio <= 0) return;
    ChangeFontTo(ctx, myTextList, myTextCodeList, ratio);
}

void LanguageCode::ChangeFontTo(Context& ctx, const std::vector<Text*>& myTextList,
                                const std::vector<int>& myTextCodeList, float ratio) {
    if (myTextList.empty() || myTextCodeList.empty()) return;
    if (myTextList.size() != myTextCodeList.size()) return;
    const char* font = ReturnFont(ctx);
    for (std::size_t i = 0; i < myTextList.size(); ++i) {
        Text* t = myTextList[i];
        if (!t) continue;
        t->text = CLanguageControl::GetText(ctx, myTextCodeList[i]);
        // Whole sizes, truncated toward zero: a 25-point Korean label draws at 27.
        t->fontSize = static_cast<float>(static_cast<int>(t->fontSize * ratio));
        t->font = font;
    }
}

void LanguageCode::ApplyFont(Context& ctx, Text* text) {
    if (!text) return;
    CLanguageControl::LoadFromFile(ctx);
    CLanguageControl::CheckDevice(ctx);
    text->font = ReturnFont(ctx);
}

Text* LanguageCode::Attach(Text* label, int code) {
    if (!label) return label;
    LanguageCode* lc = label->gameObject()->GetComponent<LanguageCode>();
    // An existing component is reused, so a second Attach replaces the code instead of adding a
    // rival. Once Awake has filled the label, it does not fill it again for the new code.
    if (!lc) lc = label->gameObject()->AddComponent<LanguageCode>();
    lc->code = code;
    return label;
}

void LanguageCode::Awake() {
    if (filled_) return;
    // The size is scaled from its present value, so a second pass would compound: a 20-point
    // Korean label would go to 22, then 24.
    filled_ = true;
    Text* t = gameObject()->GetComponent<Text>();
    if (!t) return;
    const std::string written = t->text;
    ChangeFontRatio(ctx(), {t}, {code});
    if (!written.empty()) t->text = written;
}

}  // namespace cb
