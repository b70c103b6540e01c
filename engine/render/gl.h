#pragma once
/// The one place that includes the OpenGL ES 3 header, so a port can swap it for its own.
#include <GLES3/gl3.h>
