#pragma once
// The one entry point from a Facetry text to its parse tree. Not reentrant: the scanner, the
// parser and the state scopes exist once, so one parse runs at a time (on the main thread).
#include <cstddef>
#include <string>

#include "External/facetry/Library/ShaderErrors.h"
#include "External/facetry/Library/ShaderParserInterm.h"

// The tree of the text, owned by the caller, or null after a syntax error or an exhausted
// parser stack (the reason is in errors). rendererKind picks the named SubPrograms kept: 8 for
// the OpenGL ES 2.0 device, 7 for OpenGL ES 1.x. Errors the actions report (a bad program
// type, a bad channel binding) leave the tree in place: the caller checks the list.
Facetry::ParserShader* ParseShaderSource(const char* text, size_t length, int rendererKind, ShaderErrors& errors);

// The name of the shader last parsed, as soon as the parser read it; kept after the call
// until the next parse or ClearCurrentShaderName. Fallback and dependency messages quote it.
const std::string& GetCurrentShaderName();
void ClearCurrentShaderName();
// Whoever runs a parse inside another (a dependency parsed on demand) puts the outer name back.
void SetCurrentShaderName(const char* name);

// Whether a SubProgram of that name is dropped for the renderer kind.
bool IsSubProgramSkipped(int rendererKind, const char* name);
