#include "game/shell/GameApp.h"

#include "game/play/CDefine.h"
#include "game/progression/CSVReader.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/Scenes.h"

namespace cb {

GameApp::GameApp(const PlatformServices& platform) : ctx_(std::make_unique<Context>(platform)) {}

GameApp::~GameApp() = default;

void GameApp::Boot() {
    RegisterScenes(*ctx_);
    ctx_->LoadScene(CDefine::CompanyLogoSceneName);
    // The first scene is built at the end of this frame, as any scene load.
    ctx_->Frame(0);
}

void GameApp::Frame(double realDt) {
    input_.Feed(*ctx_);
    ctx_->Frame(realDt);
}

bool GameApp::InGameStarted() const {
    if (ctx_->ActiveScene() != CDefine::InGameSceneName) return false;
    return ctx_->Get<SceneFlags>().inGameStarted;
}

bool GameApp::PreviewInGame(DrawList& out) {
    out.items.clear();
    out.surround.clear();
    Log log;
    MemoryPrefsStore copy(StoreKeeping::Saves, ctx_->platform().store->LoadAll(log));
    PlatformServices p = ctx_->platform();
    p.store = &copy;
    p.audio = nullptr;
    p.haptics = nullptr;
    p.links = nullptr;
    p.screenWidth = ctx_->screenWidth();
    p.screenHeight = ctx_->screenHeight();
    Context shadow(p);
    RegisterScenes(shadow);
    // The city table, as the logo scenes leave it read for the in-game scene.
    StageDataManager::InitStageData(shadow);
    shadow.LoadScene(CDefine::InGameSceneName);
    // The scene is built at the end of this frame, and shows once as it is
    // built before its objects start (and hide what they hide); both
    // pictures are wanted.
    shadow.Frame(0);
    shadow.BuildDrawList(out);
    DrawList started;
    shadow.Frame(1.0 / 60);
    shadow.BuildDrawList(started);
    out.items.insert(out.items.end(), started.items.begin(), started.items.end());
    out.surround = started.surround;
    return !out.items.empty();
}

bool GameApp::InGameShowing() const { return ctx_->ActiveScene() == CDefine::InGameSceneName; }

bool GameApp::SpriteWanted(const std::string& name) {
    if (!prefixesRead_) {
        prefixesRead_ = true;
        std::vector<CsvRow> rows;
        if (ctx_->resources()) rows = CSVReader::Read(*ctx_->resources(), CDefine::CITY_DATA_SET);
        for (const CsvRow& row : rows) {
            auto cell = row.find(CDefine::STAGE_PREFIX);
            allPrefixes_.push_back(cell != row.end() ? cell->second.Text() : std::string());
        }
        // Read as the city data reads it; a stored value that is no city opens the first.
        CsvValue stored;
        stored.text = ctx_->prefs().GetString(CDefine::CURRENT_STAGE_KEY, "0");
        const int n = stored.AsInt(-1);
        if (n >= 0 && n < static_cast<int>(allPrefixes_.size())) cityPrefix_ = allPrefixes_[n];
        else if (!allPrefixes_.empty()) cityPrefix_ = allPrefixes_[0];
    }
    const auto starts = [&](const std::string& prefix) {
        return !prefix.empty() && name.compare(0, prefix.size(), prefix) == 0;
    };
    if (starts(cityPrefix_)) return true;
    for (const std::string& p : allPrefixes_) {
        if (starts(p)) return false;
    }
    return true;
}

}  // namespace cb
