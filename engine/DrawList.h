#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace cb {

// What one frame shows, back to front, in design pixels of the 1080x1920
// portrait screen (origin top left, y down). A renderer draws it; nothing in
// the game draws directly.
struct DrawItem {
    enum class Kind { Sprite, Rect, Text, Trail };
    Kind kind = Kind::Sprite;
    std::string sprite;       // Sprite
    Color color{};
    float x = 0, y = 0;       // centre
    float w = 0, h = 0;
    float rotation = 0;       // degrees, clockwise on screen
    float fill = 1;           // fraction shown from the left (filled bars)
    float radius = 0;         // Rect corner radius
    // Text
    std::string text;
    std::string font;
    float fontSize = 0;
    bool bold = false;
    int align = 1;
    Color outline{0, 0, 0, 0};
    // Trail: points from tail to head and their widths
    std::vector<Vec2> points;
    std::vector<float> widths;
};

struct DrawList {
    static constexpr float kDesignWidth = 1080;
    static constexpr float kDesignHeight = 1920;
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace cb
