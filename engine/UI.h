#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace cb {

// Interface widgets live under a canvas. Their positions are in design pixels
// of the 1080x1920 portrait screen, origin at the canvas centre, y up.
class Canvas : public Component {
public:
    int sortingOrder = 0;  // canvases draw over the world, lowest order first
};

class RectTransform : public Component {
public:
    Vec2 size{100, 100};       // design pixels at scale 1
    Vec2 sizeDelta() const { return size; }
};

class Image : public Component {
public:
    std::string sprite;        // empty: a plain rectangle of `color`
    Color color{};
    bool raycastTarget = true;
    bool enabled = true;
    float cornerRadius = 0;    // for plain rectangles, design pixels
    // Filled images (progress bars): the fraction shown from the left.
    float fillAmount = 1;
};

class Text : public Component {
public:
    std::string text;
    Color color{};
    float fontSize = 48;       // design pixels
    bool bold = false;
    int align = 1;             // 0 left, 1 centre, 2 right
    std::string font;          // a font family; empty: the language's default
    bool raycastTarget = false;
    bool enabled = true;
    Color outline{0, 0, 0, 0};
};

class Button : public Component {
public:
    bool interactable = true;
    // How opaque the button and everything on it are drawn while it takes
    // no press: 1 (the default) draws a locked button as an open one.
    float lockedAlpha = 1;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
    void Click();  // runs the listeners if interactable
    bool pressed = false;  // engine use: pressed this touch
};

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1, value = 0;
    bool interactable = false;
    float Normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
};

}  // namespace cb
