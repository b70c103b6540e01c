#pragma once
/// The built-in sprite shapes of UI images, drawn into a Dear ImGui draw list.
#include <imgui/imgui.h>  // by its folder, which every target sees (tests include this too)

#include <string>

namespace bb::render {

/// The named sprites an Image may use; unknown names draw as a rounded rectangle.
enum class Sprite { Plain, Rounded, Circle, Star, Banana, Coin, Heart, Fist, Uppercut, Bolt, Video, Lock };

/// The shape drawn for an Image's sprite name and corner radius.
Sprite SpriteOf(const std::string& name, float cornerRadius);

/// Whether the sprite fills its rectangle edge to edge (so a partial fill can shrink it rather
/// than cut it).
bool IsBox(Sprite s);

/// Draws `sprite` filling the box [min, max] in `color`. `radius` rounds boxes (pixels).
/// Sprites with colours of their own (star, banana, coin, heart and the control icons) use them
/// when `color` is white, else take `color` as their main colour.
void DrawSprite(ImDrawList& list, Sprite sprite, ImVec2 min, ImVec2 max, float radius, ImVec4 color);

/// Draws the part `fraction` (0..1) of a pie over [min, max], clockwise from twelve o'clock:
/// an ellipse for round sprites, else the box clipped to itself.
void DrawPie(ImDrawList& list, ImVec2 min, ImVec2 max, bool round, float fraction, ImU32 color);

}  // namespace bb::render
