/*
 * Plays a logo's fades beside a separate timer that loads the next scene, so the change comes even
 * without a fader image.
 */
#include "game/shell/LogoSceneManager.h"

#include "engine/Context.h"

namespace cb {

void LogoSceneManager::Start() {
    Context& c = ctx();
    if (GameObject* f = fader.get())
        if (auto* img = f->GetComponent<Image>()) {
            // For 1.5 seconds: 0.3 fading in, 0.95 holding, 0.25 fading out.
            c.tweens.NewSequence(gameObject())
                .Append(tw::ImageFade(img, 0, 0.3))
                .AppendInterval(holdSeconds - 0.55)
                .Append(tw::ImageFade(img, 1, 0.25));
        }
    Invoke("NextScene", holdSeconds, [this] { ctx().LoadScene(nextScene); });
}

}  // namespace cb
