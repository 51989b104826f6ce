#pragma once
// What the generated scanner and parser share during one parse: the state scopes, the program
// slots, the shader under construction and the temporary string store. Only the parse entry,
// the scanner and the grammar include this.
#include <cstddef>
#include <vector>

#include "External/facetry/Library/ShaderErrors.h"
#include "External/facetry/Library/ShaderParserInterm.h"

class StackAllocator;

namespace Facetry
{
struct ParseContext
{
    std::vector<ParserState*> scopes;                         // bottom: the root state, not owned
    ParserProgramList* programSlots[kParserProgramSlots] = {}; // owned until a pass takes them
    ParserProgram* currentProgram = nullptr;                   // the SubProgram being read, owned
    bool skipSubProgram = false;
    int rendererKind = 0;
    ShaderErrors* errors = nullptr;
    ParserShader* shader = nullptr;
    StackAllocator* strings = nullptr; // every identifier, string and bracketed name of the parse
    int liveTempStrings = 0;           // copies not freed yet; after a parse, what the parser failed to free
};

ParseContext& GetParseContext();
ParserState& TopScope();
// A copy of the top scope on top.
void PushStateScope();
void PopStateScope();
// Deletes whatever Program blocks the slots hold.
void ClearProgramSlots();
// "Parse error: <message>" at the scanner's line, as an error.
void ReportParseError(const char* message);

// A NUL-terminated copy in the temporary store; the parser frees each copy it consumes.
char* CopyTempString(const char* text, size_t length);
void FreeTempString(char* text);
} // namespace Facetry

// The scanner (generated from FacetryLexer.l).
void FacetryLexerBegin(const char* text, size_t length);
void FacetryLexerEnd();
int FacetryLexerLine();
int facetry_lex();
// The parser (generated from FacetryGrammar.y): 0 on success.
int facetry_parse();
// The parser sets it as soon as the shader's name is read.
void SetCurrentShaderName(const char* name);
