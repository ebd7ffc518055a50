/*
 * Flattens a draw list into a single float array, replacing strings by small numbers. Encode
 * rebuilds the array for each frame and hands both item lists to PutItems, which asks Intern for
 * numbers as it goes. A new string is passed to define_ while the frame is still being built, so
 * its definition goes out before Encode returns.
 */
#include "platform/web/FrameEncoder.h"

namespace cb::web {

// Ids count up from the table's size: the first string gets 0, the next 1, and 0 comes round again
// after a reset.
int FrameEncoder::Intern(const std::string& s) {
    auto it = ids_.find(s);
    if (it != ids_.end()) return it->second;
    const int id = static_cast<int>(ids_.size());
    ids_.emplace(s, id);
    define_(id, s);
    return id;
}

void FrameEncoder::Encode(const DrawList& list) {
    // Start over between frames only, so one frame's numbers stay valid.
    if (ids_.size() > kMaxStrings) {
        // The two tables must be emptied together: ids restart at 0, so numbers the page still
        // remembered would name the wrong strings. A single frame may push the table past the
        // limit; the next Encode then clears it.
        ids_.clear();
        reset_();
    }
    data_.clear();
    Put(list.clear);
    // What fills the window around the design screen, then the screen itself.
    PutItems(list.surround);
    PutItems(list.items);
}

void FrameEncoder::PutItems(const std::vector<DrawItem>& items) {
    data_.push_back(static_cast<float>(items.size()));
    for (const DrawItem& d : items) {
        switch (d.kind) {
            case DrawItem::Kind::Sprite:
                data_.push_back(0);
                data_.push_back(static_cast<float>(Intern(d.sprite)));
                Put(d.color);
                data_.insert(data_.end(), {d.x, d.y, d.w, d.h, d.rotation, d.fill});
                break;
            case DrawItem::Kind::Rect:
                data_.push_back(1);
                Put(d.color);
                data_.insert(data_.end(), {d.x, d.y, d.w, d.h, d.rotation, d.fill, d.radius});
                break;
            case DrawItem::Kind::Text: {
                data_.push_back(2);
                data_.push_back(static_cast<float>(Intern(d.text)));
                // Ids are never negative, so -1 cannot clash with a real font.
                data_.push_back(d.font.empty() ? -1.0f : static_cast<float>(Intern(d.font)));
                Put(d.color);
                // Clamped to fit the two flag bits: bold with align 2 packs as 1 | 4 = 5.
                const int align = d.align < 0 ? 0 : (d.align > 2 ? 2 : d.align);
                data_.insert(data_.end(), {d.x, d.y, d.w, d.h, d.fontSize, static_cast<float>((d.bold ? 1 : 0) | (align << 1))});
                Put(d.outline);
                data_.push_back(d.rotation);
                break;
            }
            case DrawItem::Kind::Trail: {
                data_.push_back(3);
                data_.push_back(static_cast<float>(Intern(d.sprite)));
                Put(d.color);
                const size_t n = d.points.size();
                data_.push_back(static_cast<float>(n));
                for (size_t i = 0; i < n; ++i) {
                    data_.push_back(d.points[i].x);
                    data_.push_back(d.points[i].y);
                    // A point without a matching width gets 0, keeping three floats per point.
                    data_.push_back(i < d.widths.size() ? d.widths[i] : 0.0f);
                }
                break;
            }
        }
    }
}

}  // namespace cb::web
