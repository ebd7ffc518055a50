#pragma once
#include <optional>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/UI.h"

namespace cb {

using Score = boost::multiprecision::cpp_int;

// The combo count of the running game: merges since the last reset.
struct ComboState {
    int comboCount = 0;
};

// The current and best score of the current city, and the combo count.
class ScoreManager : public Behaviour {
public:
    Score myCurrentScore = 0;
    Score myBestScore = 0;
    float f_elapsed = 0;
    Handle<Text> txt_CurrentScore, txt_BestScore;

    void Start() override;
    void FixedUpdate() override;

    void InitializeText();
    void AddScore(int i_scoreValue);
    static void AddScore(Context& ctx, int i_scoreValue);  // on the scene's score keeper
    static void AddComboValue(Context& ctx);
    static void InitializeComboCountValue(Context& ctx);
    static void ResetCurrentScore(Context& ctx);
    static int Combo(Context& ctx) { return ctx.Get<ComboState>().comboCount; }
    static std::string ReturnNumberWithComma(const std::string& s);
    static std::string ReturnNumberWithComma(const Score& v);
    // A score text read as a decimal number: blanks around it, a sign and
    // leading zeros are allowed. A negative number is no score, nor is
    // anything else (empty, letters, inner blanks, absurdly long): nullopt.
    static std::optional<Score> ReadScoreText(const std::string& text);
    // Every score text the game turns into a number goes through here: the
    // decimal reading above, or 0 (logged with the key it came from).
    static Score ParseScore(Context& ctx, const std::string& key, const std::string& text);
    static ScoreManager* Find(Context& ctx);

private:
    void LoadBestScore();
    void LoadCurrentScore();
    void Show(Handle<Text>& t, const std::string& s);
};

}  // namespace cb
