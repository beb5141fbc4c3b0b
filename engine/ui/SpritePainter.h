#pragma once
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {

// Draws anti-aliased shapes into RGBA8 buffers (rows top down, straight alpha) for drawn sprites.
// Every function sizes the buffer to w * h * 4 and covers it entirely (transparent outside the shape).
class SpritePainter {
public:
    static void Solid(std::vector<uint8_t>& px, int w, int h, Color c);
    static void RoundedRectangle(std::vector<uint8_t>& px, int w, int h, float radius, Color c);
    // Ellipse filling the buffer.
    static void Circle(std::vector<uint8_t>& px, int w, int h, Color c);
    static void Ring(std::vector<uint8_t>& px, int w, int h, float thickness, Color c);
    // thickness 0 picks a stroke proportional to the size.
    static void Icon(std::vector<uint8_t>& px, int w, int h, SpriteIcon icon, float thickness, Color c);
};

} // namespace engine
