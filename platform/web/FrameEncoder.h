#pragma once
// Packs a frame's draw list into one float array the page reads straight out
// of the module's memory. Strings (sprite names, texts, fonts) go to the page
// once each and are referred to by number afterwards.
//
// Layout: clear r g b a; the count of the items around the design screen
// and those items; the item count and the items. Per item its kind and fields:
//   0 sprite: name r g b a x y w h rotation fill
//   1 rect:   r g b a x y w h rotation fill radius
//   2 text:   text font r g b a x y w h size flags outline(r g b a) rotation
//             (flags: bit 0 bold, bits 1-2 align; font -1 for the default)
//   3 trail:  sprite r g b a n, then n times x y width
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"

namespace cb::web {

class FrameEncoder {
public:
    // `define` tells the page a new string; `reset` makes it forget them all.
    FrameEncoder(std::function<void(int, const std::string&)> define, std::function<void()> reset)
        : define_(std::move(define)), reset_(std::move(reset)) {}

    void Encode(const DrawList& list);
    const std::vector<float>& Data() const { return data_; }

    // Strings kept at most; past this (a counter shown for a long run) the
    // table starts over.
    static constexpr size_t kMaxStrings = 4096;

private:
    int Intern(const std::string& s);
    void PutItems(const std::vector<DrawItem>& items);
    void Put(const Color& c) {
        data_.push_back(c.r);
        data_.push_back(c.g);
        data_.push_back(c.b);
        data_.push_back(c.a);
    }

    std::function<void(int, const std::string&)> define_;
    std::function<void()> reset_;
    std::unordered_map<std::string, int> ids_;
    std::vector<float> data_;
};

}  // namespace cb::web
