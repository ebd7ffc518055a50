// Small builders the scenes share: a world sprite, an interface rectangle,
// an interface picture and an interface text.
#pragma once

#include <string>

#include "engine/Components.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace cb {

GameObject* Sprite(Context& ctx, GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
                   Vec2 size, SortingLayer layer, int order, Color color = {1, 1, 1, 1});

GameObject* UI(Context& ctx, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size);

Image* UIImage(Context& ctx, GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
               Vec2 size, Color color = {1, 1, 1, 1}, bool touch = false);

Text* UIText(Context& ctx, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
             Vec2 size, float fontSize, Color color, bool bold = true, int align = 1);

}  // namespace cb
