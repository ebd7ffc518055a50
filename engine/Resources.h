#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cb {

// Whether `name` stays inside the asset folder it is looked up in: no folder
// separators, no drive, no NUL, and not "." or "..". The empty name passes
// (a prefix may be empty).
bool IsPlainAssetName(const std::string& name);

// The largest picture the game decodes: a sprite wider or taller than this
// (the play screen is 1080 x 1920) is refused from its header alone.
inline constexpr std::uint32_t kMaxSpriteSide = 4096;

// The width and height a PNG file declares in its header, without decoding
// it; nothing when the file cannot be read or is not a PNG.
struct PictureSize {
    std::uint32_t width = 0, height = 0;
};
std::optional<PictureSize> ReadPngSize(const std::string& path);

// The game's shipped resources (tables and the like), found by name without
// extension, as "City_Data".
class Resources {
public:
    virtual ~Resources() = default;
    virtual std::optional<std::string> LoadText(const std::string& name) const = 0;
};

// Reads NAME.csv / NAME.txt from a folder.
class FolderResources : public Resources {
public:
    explicit FolderResources(std::string dir) : dir_(std::move(dir)) {}
    std::optional<std::string> LoadText(const std::string& name) const override;
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace cb
