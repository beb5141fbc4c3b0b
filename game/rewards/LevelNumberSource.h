#pragma once
#include <cstdint>

namespace game {

// Where the level payment reads the number of the level just completed within its episode; the
// menu's level list implements it.
class LevelNumberSource {
public:
    virtual int32_t CurrentLevel() const = 0;

protected:
    ~LevelNumberSource() = default;
};

} // namespace game
