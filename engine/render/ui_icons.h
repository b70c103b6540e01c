#pragma once
/// The icons of the on-screen controls (punch, uppercut, power-up, rewarded video, lock), drawn
/// into a Dear ImGui draw list: flat bright shapes with a darker outline that read on a phone.
#include <imgui/imgui.h>  // by its folder, which every target sees (tests include this too)

namespace bb::render {

/// The outline width of an icon of half-size `r` (pixels): thick enough to see, never under a pixel.
float IconOutline(float r);

// Each icon is centred on `c` and stays inside the square of half-size `r` around it, outline
// included. `main` is its main colour; outlines are darker shades of it and every part takes
// its alpha, so a faded icon fades as a whole. Icons too small to make out (under 12 pixels
// across) show as a dot of their main colour.

/// A clenched fist seen from the front: four curled fingers, the thumb across them, the wrist.
void DrawFistIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main);

/// A smaller fist with a white arrow beside it pointing up.
void DrawUppercutIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main);

/// A lightning bolt.
void DrawBoltIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main);

/// A rounded screen with a white play triangle.
void DrawVideoIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main);

/// A padlock: a `main` body with a keyhole under a `shackle` coloured shackle.
void DrawLockIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main, ImVec4 shackle);

}  // namespace bb::render
