/*
 * Keeps the current city's running and best score as arbitrary-size integers, shows them in two
 * texts and stores them as decimal strings under the keys the stage data gives. Start reads both
 * back through ParseScore; from then on AddScore moves a gain into memory, store and screen in one
 * go, and lifts the best score along with it. The combo count that multiplies a gain lives in the
 * context's ComboState, not in the component, so the static combo methods work without a score
 * keeper in the scene.
 */
#include "game/play/ScoreManager.h"

#include <cmath>

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAchievementManager.h"

namespace cb {

namespace {
// A score longer than this cannot come from play; such a stored text is damage.
constexpr size_t kMaxScoreDigits = 100;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }
}  // namespace

// The keeper on the board manager's own object comes first; the scene-wide search answers only
// when the board has no manager yet or that object carries no ScoreManager.
ScoreManager* ScoreManager::Find(Context& ctx) {
    if (InGameManager* m = ctx.Get<BoardState>().manager.get())
        if (auto* s = m->gameObject()->GetComponent<ScoreManager>()) return s;
    return ctx.FindObjectOfType<ScoreManager>();
}

std::optional<Score> ScoreManager::ReadScoreText(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    bool negative = false;
    // One sign at most is taken here. In "+-5" the minus is left over and fails the digit check
    // below.
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    if (b == e) return std::nullopt;
    for (size_t k = b; k < e; ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    // Leading zeros carry no meaning (and must not reach the big-number
    // reader, which takes a leading 0 for an octal prefix).
    while (b + 1 < e && text[b] == '0') ++b;
    if (e - b > kMaxScoreDigits) return std::nullopt;
    // With the leading zeros cut, a first digit of 0 means the whole number is zero. This has to
    // come before the sign is refused, or "-0" would be rejected.
    if (text[b] == '0') return Score(0);  // "0", "-0", "000"
    if (negative) return std::nullopt;
    return Score(text.substr(b, e - b));
}

Score ScoreManager::ParseScore(Context& ctx, const std::string& key, const std::string& text) {
    if (std::optional<Score> v = ReadScoreText(text)) return *v;
    // Only the first 40 characters are logged, so a damaged text of great length cannot flood the
    // log.
    ctx.log.Warn("stored score " + key + " = '" + text.substr(0, 40) + "' is not a score: read as 0");
    return 0;
}

std::string ScoreManager::ReturnNumberWithComma(const Score& v) {
    // Zero becomes an empty text, so a caller that wants a visible "0" has to supply it, as the
    // two load methods do.
    if (v <= 0) return v == 0 ? std::string() : v.str();
    std::string digits = v.str();
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int k = 0; k < n; ++k) {
        out.push_back(digits[static_cast<size_t>(k)]);
        // Digits still to come after this one. For 1234567 a comma follows the 1 (6 left) and the
        // 4 (3 left), giving 1,234,567.
        int left = n - 1 - k;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

std::string ScoreManager::ReturnNumberWithComma(const std::string& s) {
    return ReturnNumberWithComma(ReadScoreText(s).value_or(Score(0)));
}

void ScoreManager::Show(Handle<Text>& t, const std::string& s) {
    if (Text* x = t.get()) x->text = s;
}

void ScoreManager::InitializeText() {
    myCurrentScore = 0;
    myBestScore = 0;
    ctx().Get<ComboState>().comboCount = 0;
    // Zero formats to an empty text, so both fields go blank here. The stored scores are not
    // touched.
    Show(txt_CurrentScore, ReturnNumberWithComma(Score(0)));
    Show(txt_BestScore, ReturnNumberWithComma(Score(0)));
}

void ScoreManager::Start() {
    Show(txt_CurrentScore, "0");
    Show(txt_BestScore, "0");
    LoadBestScore();
    LoadCurrentScore();
}

void ScoreManager::LoadBestScore() {
    Context& c = ctx();
    const std::string& key = StageDataManager::Data(c).s_BestScoreKey;
    std::string s = c.prefs().GetString(key, "0");
    myBestScore = ParseScore(c, key, s);
    // Below 1000 no comma is needed, and the plain form keeps a best score of zero visible as "0".
    Show(txt_BestScore, myBestScore < 1000 ? myBestScore.str() : ReturnNumberWithComma(myBestScore));
}

void ScoreManager::LoadCurrentScore() {
    Context& c = ctx();
    const std::string& key = StageDataManager::Data(c).s_CurrentScoreKey;
    std::string s = c.prefs().GetString(key, "0");
    myCurrentScore = ParseScore(c, key, s);
    Show(txt_CurrentScore, myCurrentScore == 0 ? std::string("0") : ReturnNumberWithComma(myCurrentScore));
}

// The combo is a factor: 8 points at combo 3 add 24, and at combo 0 they add nothing, so the merge
// has to be counted with AddComboValue before its points are added.
void ScoreManager::AddScore(int v) {
    Context& c = ctx();
    const StageData& d = StageDataManager::Data(c);
    // Arbitrary precision all the way, so no score ever wraps.
    myCurrentScore += Score(v) * Combo(c);
    c.prefs().SetString(d.s_CurrentScoreKey, myCurrentScore.str());
    Show(txt_CurrentScore, ReturnNumberWithComma(myCurrentScore));
    if (myCurrentScore >= myBestScore) {
        myBestScore = myCurrentScore;
        c.prefs().SetString(d.s_BestScoreKey, myBestScore.str());
        Show(txt_BestScore, ReturnNumberWithComma(myBestScore));
    }
}

void ScoreManager::AddScore(Context& ctx, int v) {
    if (ScoreManager* s = Find(ctx)) s->AddScore(v);
}

void ScoreManager::AddComboValue(Context& ctx) {
    int& combo = ctx.Get<ComboState>().comboCount;
    ++combo;
    // The stored record only ever rises, while the achievement call gets every new count.
    if (combo > ctx.prefs().GetInt(CDefine::ACHIEVEMENT_COMBO_KEY, 0)) ctx.prefs().SetInt(CDefine::ACHIEVEMENT_COMBO_KEY, combo);
    CAchievementManager::AchieveData(ctx, CAchievementManager::e_Type::combo, combo);
}

void ScoreManager::InitializeComboCountValue(Context& ctx) { ctx.Get<ComboState>().comboCount = 0; }

void ScoreManager::ResetCurrentScore(Context& ctx) {
    // Clears the stored value alone; a live keeper still holds its score in memory and on screen,
    // which the result panel relies on.
    ctx.prefs().SetString(StageDataManager::Data(ctx).s_CurrentScoreKey, "0");
}

void ScoreManager::FixedUpdate() {
    f_elapsed += static_cast<float>(ctx().time().fixedDeltaTime);
    if (f_elapsed >= 1.0f) {
        // The part beyond the full second is carried over, so the refresh does not drift. A sum of
        // 2.3 leaves 0.3 and still refreshes once.
        f_elapsed = std::fmod(f_elapsed, 1.0f);
        CAchievementManager::RefreshAchieve(ctx());
    }
}

}  // namespace cb
