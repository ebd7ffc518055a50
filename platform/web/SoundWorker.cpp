// The page's sound synthesiser: the same code that makes the desktop's sound
// files at build time, run by js/sound_worker.js in a worker so the page
// ships the sounds as code. The worker asks for one clip at a time.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

// The last clip rendered, read by the worker before it asks for the next;
// a worker has no other place to keep it.
std::vector<int16_t> g_samples;
std::string g_names;

}  // namespace

extern "C" {

// Renders `name` at `rate` Hz; the samples stay valid until the next call.
// Null (length 0) for a name the synthesiser does not know.
EMSCRIPTEN_KEEPALIVE const int16_t* cb_render(const char* name, int rate) {
    g_samples = cb::synth::Render(name ? name : "", rate);
    return g_samples.empty() ? nullptr : g_samples.data();
}

EMSCRIPTEN_KEEPALIVE int cb_rendered_length() { return static_cast<int>(g_samples.size()); }

// Every clip's name, effects first, separated by commas.
EMSCRIPTEN_KEEPALIVE const char* cb_clip_names() {
    g_names.clear();
    for (const std::string& n : cb::synth::ClipNames()) {
        if (!g_names.empty()) g_names += ',';
        g_names += n;
    }
    return g_names.c_str();
}

}  // extern "C"
