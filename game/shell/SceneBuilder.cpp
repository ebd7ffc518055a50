/*
 * Creates one named object per call under the given parent, places it in the parent's local space
 * at z 0 and fills in its component. The picture and text helpers start from UI, so their size
 * lives in a RectTransform on the same object, while Sprite stores it in its renderer.
 */
#include "game/shell/SceneBuilder.h"

namespace cb {

GameObject* Sprite(Context& ctx, GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
                   Vec2 size, SortingLayer layer, int order, Color color) {
    GameObject* o = ctx.CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->layer = layer;
    sr->sortingOrder = order;
    sr->color = color;
    return o;
}

GameObject* UI(Context& ctx, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = ctx.CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    o->AddComponent<RectTransform>()->size = size;
    return o;
}

Image* UIImage(Context& ctx, GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
               Vec2 size, Color color, bool touch) {
    GameObject* o = UI(ctx, parent, name, pos, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    // A button's face needs this on: ReadModel::ButtonOn reports a button as off when its own
    // image takes no touches.
    img->raycastTarget = touch;
    return img;
}

Text* UIText(Context& ctx, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
             Vec2 size, float fontSize, Color color, bool bold, int align) {
    GameObject* o = UI(ctx, parent, name, pos, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->align = align;
    return t;
}

}  // namespace cb
