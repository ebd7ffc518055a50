#pragma once
#include <optional>
#include <string>

namespace cb {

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
