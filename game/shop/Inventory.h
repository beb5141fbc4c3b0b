#pragma once
#include <cstdint>

#include "game/core/RunReset.h"

namespace game {

class AIDPackData;
class GrenadesData;

// What a catalogue element gives itself to when it is handed out: the player profile implements it
// and takes the slot when it starts, so the catalogue needs nothing from the profile's module.
class Inventory {
public:
    // The profile in use; null while there is none (and once it is destroyed).
    static Inventory* Current() { return current_ ? current_() : nullptr; }

    virtual void AddMoney(int value) = 0;
    virtual void AddAmmunition(const GrenadesData& grenadeType, int value) = 0;
    virtual void AddAmmunition(const AIDPackData& AIDType, int value) = 0;

protected:
    ~Inventory() = default;
    // Installed by the profile's module: answers with the live profile.
    static void SetCurrentProvider(Inventory* (*provider)()) { current_ = provider; }

private:
    static void Reset(void*) { current_ = nullptr; }
    static inline Inventory* (*current_)() = nullptr;
    static inline const RunReset::Registration reset_{&Reset};
};

} // namespace game
