#pragma once
// From a Facetry text to the runtime shader: the parse, then the declared property defaults,
// the subshaders with their passes (built, taken from other shaders by UsePass, grab passes),
// the fallback and dependencies, and the removal of what this device cannot run.
#include <cstddef>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/ShaderErrors.h"
#include "External/facetry/Library/ShaderParserInterm.h"
#include "External/facetry/Library/intshader.h"

class Program;
class ShaderPass;
class SubProgram;
struct PropertyNamesSet;

// The runtime shader of the text, or null: after a parse error, and when no subshader can run
// (then the warning "No subshaders can run on this graphics card" unless the text said
// Fallback Off). The parse tree, when there is one, goes to parsedTree for the caller to delete.
IntShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies, bool baked,
                       Facetry::ParserShader** parsedTree, ShaderErrors& errors, int rendererKind);
IntShader* BuildIntShader(const Facetry::ParserShader& tree, ShaderDependencies& dependencies, bool baked,
                          ShaderErrors& errors);
// Null when one of its UsePass lines takes no pass.
IntSubShader* BuildSubShader(const Facetry::ParserSubShader& parsed, ShaderDependencies& dependencies, bool baked,
                             ShaderErrors& errors);

// A normal pass; every property it reads is recorded in the pass and in propertyNames.
ShaderPass* BuildPass(const Facetry::ParserPass& parsed, ShaderErrors& errors,
                      std::vector<FastPropertyName>& propertyNames);
ShaderPass* BuildGrabPass(const Facetry::ParserGrabPass& parsed);
// The variants this device can use, one per keyword combination (the first usable one wins);
// the caller holds the one reference.
Program* BuildProgram(const Facetry::ParserProgramList& parsed, ShaderErrors& errors, PropertyNamesSet* names);
SubProgram* BuildSubProgram(const Facetry::ParserProgram& parsed, ShaderErrors& errors, PropertyNamesSet* names);
