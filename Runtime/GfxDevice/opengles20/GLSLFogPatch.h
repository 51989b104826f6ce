#pragma once
// Shaders for OpenGL ES 2.0 are written without fog; a program that draws with fog makes a
// variant of itself whose two texts compute a fog factor from the clip-space depth right after
// writing gl_Position and blend the output colour with the fog colour.
#include <string>

// mode: 1 linear, 2 exponential, 3 exponential squared. Two varyings carry a vec4 factor and
// the premultiplied fog colour; one carries a float factor. On false the texts are partly
// changed and must be thrown away.
bool PatchGLSLFog(std::string& vertex, std::string& fragment, int mode, bool twoVaryings);
