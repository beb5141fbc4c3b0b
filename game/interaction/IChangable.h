#pragma once

namespace game {

// A scene object with an on/off state kept in the level's file. What on means is the object's own.
class IChangable {
public:
    virtual bool IsActive() const = 0;
    // Puts the object into state, as a restore from the level's file does.
    virtual void Change(bool state) = 0;

protected:
    ~IChangable() = default;
};

} // namespace game
