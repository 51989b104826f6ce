#pragma once
// A GLSL pass program of the device's text form: the mesh placed by the built-in MVP, every
// fragment in the sheet's _Color.
inline constexpr const char* kColorProgramText =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "void main() { gl_FragColor = _Color; }\n"
    "#endif\n";
