#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// Put on a fixed label: when the label is first shown it takes the text of
// `code` in the current language, the language's font, and its size scaled by
// the language's ratio (Korean 10 % larger, Japanese 5 % smaller). A text that
// a behaviour wrote into the label before that first showing (a switch
// showing "off", say) is kept; it still takes the size and the font. Texts
// the game composes at run time take the font only (ApplyFont).
class LanguageCode : public Behaviour {
public:
    int code = 0;

    static constexpr const char* krFont = "Noto Sans CJK KR";  // Korean
    static constexpr const char* enFont = "Noto Sans CJK JP";  // every other language

    void Awake() override;

    // The size ratio of a language: 1.1 Korean, 0.95 Japanese, 1 English and
    // Chinese; 0 for a language the labels are not sized for.
    static float RatioFor(const std::string& language);
    // The font of the current language.
    static const char* ReturnFont(Context& ctx);
    // Fills and sizes each label with its code; nothing when the lists differ
    // in length or are empty. Each list is processed once.
    static void ChangeFontRatio(Context& ctx, const std::vector<Text*>& myTextList, const std::vector<int>& myTextCodeList);
    static void ChangeFontTo(Context& ctx, const std::vector<Text*>& myTextList, const std::vector<int>& myTextCodeList,
                             float ratio);
    // The current language's font for a composed text, at its own size.
    static void ApplyFont(Context& ctx, Text* text);
    // Makes `label` a fixed label of `code`: it is filled when first shown.
    // Returns the label.
    static Text* Attach(Text* label, int code);

private:
    bool filled_ = false;
};

}  // namespace cb
