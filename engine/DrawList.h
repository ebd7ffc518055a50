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

    // Items built by hand (tests, benchmarks, tools).
    static DrawItem Sprite(std::string name, float x, float y, float w, float h, Color c = Color::White()) {
        DrawItem d;
        d.kind = Kind::Sprite;
        d.sprite = std::move(name);
        d.x = x, d.y = y, d.w = w, d.h = h;
        d.color = c;
        return d;
    }
    static DrawItem Rect(float x, float y, float w, float h, Color c, float radius = 0) {
        DrawItem d;
        d.kind = Kind::Rect;
        d.x = x, d.y = y, d.w = w, d.h = h;
        d.color = c;
        d.radius = radius;
        return d;
    }
    // A line of text centred at x, y in a box `w` wide and 1.4 sizes high.
    static DrawItem Label(std::string text, float x, float y, float w, float size, Color c = Color::White(),
                          bool bold = false, Color outline = {0, 0, 0, 0}) {
        DrawItem d;
        d.kind = Kind::Text;
        d.text = std::move(text);
        d.x = x, d.y = y, d.w = w, d.h = size * 1.4f;
        d.fontSize = size;
        d.color = c;
        d.bold = bold;
        d.outline = outline;
        return d;
    }
    static DrawItem Trail(std::vector<Vec2> points, std::vector<float> widths, Color c) {
        DrawItem d;
        d.kind = Kind::Trail;
        d.points = std::move(points);
        d.widths = std::move(widths);
        d.color = c;
        return d;
    }
};

struct DrawList {
    static constexpr float kDesignWidth = 1080;
    static constexpr float kDesignHeight = 1920;
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
    // What fills the window around the design screen when its shape is not
    // 9:16 (in design pixels, so partly below 0 or past the design size). Drawn
    // first and not clipped to the design screen; empty: plain dark bars.
    std::vector<DrawItem> surround;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace cb
