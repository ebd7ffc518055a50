/*
 * Builds popup sentences by joining translated fragments with numbers and city names. Where
 * languages differ in word order, IsEnglish picks between two fixed sequences of the same
 * fragments; BuildingRow and TravelQuestion instead fill named places in one translated template.
 * City and country cells of the table are text codes, so they are translated before being joined.
 * Nothing is kept between calls.
 */
#include "game/progression/ProgressionTexts.h"

#include <cctype>

#include "engine/Context.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {
std::string T(Context& ctx, int code) { return CLanguageControl::GetText(ctx, code); }
}  // namespace

// Any language other than Korean and Japanese counts as English here, so a further language would
// get the English order.
bool ProgressionTexts::IsEnglish(Context& ctx) {
    const std::string lang = CLanguageControl::GetDefaultLang(ctx);
    return lang != CLanguageControl::kKorean && lang != CLanguageControl::kJapanese;
}

std::string ProgressionTexts::Brick(int level) {
    // The limit keeps the shift valid where long has 32 bits: level 30 gives 1073741824, while 31
    // would reach the sign bit. Level 0 gives "1".
    if (level < 0 || level > 30) return "0";
    return std::to_string(1L << level);
}

std::string ProgressionTexts::NewBuilding(Context& ctx, int level) {
    const std::string l = std::to_string(level), v = Brick(level);
    if (IsEnglish(ctx))
        return T(ctx, TextCode::NEW_BUILDING_MSG) + T(ctx, TextCode::LEVEL_PREFIX) + l + "(" + v + ")" +
               T(ctx, TextCode::BUILDING_SUFFIX);
    return T(ctx, TextCode::LEVEL_PREFIX) + l + "(" + v + ")" + T(ctx, TextCode::BUILDING_SUFFIX) +
           T(ctx, TextCode::NEW_BUILDING_MSG);
}

std::string ProgressionTexts::BuildingListTitle(Context& ctx, int stage) {
    std::string city = CLanguageControl::GetTextCode(ctx, StageDataManager::ReturnStageCityName(ctx, stage));
    // Only exact English is upper-cased, a narrower test than IsEnglish, because toupper works on
    // single bytes. The cast to unsigned char is needed since toupper is undefined for negative
    // char values.
    if (CLanguageControl::GetDefaultLang(ctx) == CLanguageControl::kEnglish)
        for (char& ch : city) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return city + T(ctx, TextCode::BUILDING_LIST_SUFFIX);
}

std::string ProgressionTexts::BuildingRow(Context& ctx, int level) {
    // Level 7 fills "level" with 7 and "value" with 128.
    return CLanguageControl::Fill(T(ctx, TextCode::BUILDING_ROW),
                                  {{"level", std::to_string(level)}, {"value", Brick(level)}});
}

std::string ProgressionTexts::TravelQuestion(Context& ctx, int stage) {
    return CLanguageControl::Fill(
        T(ctx, TextCode::GO_TO_CITY_NAMED),
        {{"city", CLanguageControl::GetTextCode(ctx, StageDataManager::ReturnStageCityName(ctx, stage))}});
}

std::string ProgressionTexts::TargetReachedTitle(Context& ctx, int level) {
    const std::string l = std::to_string(level), v = Brick(level);
    // For level 11 the English title ends in "11 (2048)."; the other order writes "11(2048)"
    // without space or full stop and puts the message last.
    if (IsEnglish(ctx)) return T(ctx, TextCode::TARGET_REACHED) + T(ctx, TextCode::LEVEL_PREFIX) + l + " (" + v + ").";
    return T(ctx, TextCode::LEVEL_PREFIX) + l + "(" + v + ")" + T(ctx, TextCode::TARGET_REACHED);
}

std::string ProgressionTexts::NewCityDescription(Context& ctx, int nextStage) {
    // Tested before the name lookup, because a number past the table has no row to take a name
    // from.
    if (nextStage >= StageDataManager::StageCount(ctx)) return T(ctx, TextCode::LAST_CITY_DESC);
    const std::string n = CLanguageControl::GetTextCode(ctx, StageDataManager::ReturnStageCityName(ctx, nextStage));
    // English announces the opening first and then names the city; the other order names the city
    // in quotes first. The closing question comes last in both.
    if (IsEnglish(ctx))
        return T(ctx, TextCode::NEW_CITY_OPEN) + T(ctx, TextCode::NEW_CITY_TRAVEL) + n + T(ctx, TextCode::NEW_CITY_ASK);
    return T(ctx, TextCode::NEW_CITY_TRAVEL) + "'" + n + "'" + T(ctx, TextCode::NEW_CITY_OPEN) +
           T(ctx, TextCode::NEW_CITY_ASK);
}

std::string ProgressionTexts::CityTarget(Context& ctx, int level) {
    const std::string l = std::to_string(level), v = Brick(level);
    // The fragment for building stands before the level in English and at the very end otherwise.
    if (IsEnglish(ctx))
        return T(ctx, TextCode::CITY_TARGET_PREFIX) + T(ctx, TextCode::CITY_TARGET_BUILD) +
               T(ctx, TextCode::CITY_TARGET_LEVEL) + l + " (" + v + ")" + T(ctx, TextCode::BUILDING_SUFFIX);
    return T(ctx, TextCode::CITY_TARGET_PREFIX) + T(ctx, TextCode::CITY_TARGET_LEVEL) + l + " (" + v + ")" +
           T(ctx, TextCode::BUILDING_SUFFIX) + T(ctx, TextCode::CITY_TARGET_BUILD);
}

std::string ProgressionTexts::CityRowName(Context& ctx, int stage) {
    return CLanguageControl::GetTextCode(ctx, StageDataManager::ReturnStageCityName(ctx, stage)) + ", " +
           CLanguageControl::GetTextCode(ctx, StageDataManager::ReturnStageCountryName(ctx, stage));
}

}  // namespace cb
