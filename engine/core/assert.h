#pragma once
/// Broken invariants inside the engine: the caller did something the engine cannot go on from.
/// Written as BB_ASSERT(condition && "what the caller did wrong"), in the style of IM_ASSERT.
#include <cassert>

#define BB_ASSERT(expr) assert(expr)
