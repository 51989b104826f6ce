/*
 * Runs one parse from text to tree: it fills a single shared context, lets the generated scanner
 * and parser work on it, then empties it again. The grammar reaches that context through the
 * helpers here, which push and pop state scopes, report errors and hand out temporary strings.
 * Since the context is one static object, each parse must reset it before the scanner starts and
 * clear it before returning. The shader's name lives outside the context and so outlasts the
 * parse.
 */
#include "External/facetry/Library/FacetryParser.h"

#include <climits>
#include <cstring>

#include "External/facetry/Library/FacetryParseState.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr size_t kTempStringStoreSize = 32768;

std::string& CurrentShaderName()
{
    static std::string name;
    return name;
}
}

namespace Facetry
{
ParseContext& GetParseContext()
{
    static ParseContext context;
    return context;
}

ParserState& TopScope()
{
    return *GetParseContext().scopes.back();
}

void PushStateScope()
{
    ParseContext& context = GetParseContext();
    // The new scope starts as a full copy, so settings made inside a nested block inherit the
    // outer ones and vanish with the pop.
    context.scopes.push_back(new ParserState(*context.scopes.back()));
}

// Only pushed scopes come from the heap. The bottom one is a local of ParseShaderSource, so
// deleting it here would free stack memory.
void PopStateScope()
{
    ParseContext& context = GetParseContext();
    // The root stays until the parse ends.
    if (context.scopes.size() > 1)
    {
        delete context.scopes.back();
        context.scopes.pop_back();
    }
}

void ClearProgramSlots()
{
    for (ParserProgramList*& list : GetParseContext().programSlots)
    {
        delete list;
        list = nullptr;
    }
}

void ReportParseError(const char* message)
{
    ParseContext& context = GetParseContext();
    if (context.errors != nullptr)
        AddShaderError(*context.errors, FormatString("Parse error: %s", message), FacetryLexerLine(), false);
}

char* CopyTempString(const char* text, size_t length)
{
    // One extra byte holds the terminator: a three-character name takes four bytes.
    char* copy = static_cast<char*>(GetParseContext().strings->Allocate(length + 1, 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    ++GetParseContext().liveTempStrings;
    return copy;
}

void FreeTempString(char* text)
{
    if (text == nullptr)
        return;
    GetParseContext().strings->Deallocate(text);
    --GetParseContext().liveTempStrings;
}
} // namespace Facetry

using namespace Facetry;

Facetry::ParserShader* ParseShaderSource(const char* text, size_t length, int rendererKind, ShaderErrors& errors)
{
    if (text == nullptr)
        length = 0;
    // The scanner counts in int.
    if (length > static_cast<size_t>(INT_MAX) - 2)
    {
        AddShaderError(errors, "Parse error: shader text too long", 0, false);
        return nullptr;
    }
    // The length test comes first so that memcmp never reads past a short or null text. The three
    // bytes are the UTF-8 byte order mark, which the scanner should not see.
    if (length > 2 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        length -= 3;
    }

    ParseContext& context = GetParseContext();
    context.rendererKind = rendererKind;
    ParserState root;
    InitRootParserState(root);
    // The scope list now points into this stack frame, so it has to be emptied before the function
    // returns.
    context.scopes.assign(1, &root);

    CurrentShaderName().clear();
    CurrentShaderName().reserve(99);
    context.errors = &errors;
    context.shader = new ParserShader();
    context.skipSubProgram = false;
    context.currentProgram = nullptr;
    ClearProgramSlots();
    context.strings = new StackAllocator(kTempStringStoreSize, "ALLOC_TEMP_STRINGS");
    context.liveTempStrings = 0;

    FacetryLexerBegin(length != 0 ? text : "", length);
    const bool failed = facetry_parse() != 0;
    FacetryLexerEnd();

    // The count in liveTempStrings is left as it stands, so it can still be read after the parse;
    // the next parse sets it to zero.
    delete context.strings;
    context.strings = nullptr;
    ParserShader* shader = context.shader;
    context.shader = nullptr;
    context.errors = nullptr;
    // What a parse that stopped early left behind.
    delete context.currentProgram;
    context.currentProgram = nullptr;
    context.skipSubProgram = false;
    ClearProgramSlots();
    while (context.scopes.size() > 1)
        PopStateScope();
    context.scopes.clear();
    context.scopes.shrink_to_fit();

    if (failed)
    {
        delete shader;
        return nullptr;
    }
    return shader;
}

const std::string& GetCurrentShaderName()
{
    return CurrentShaderName();
}

void SetCurrentShaderName(const char* name)
{
    CurrentShaderName() = name;
}

void ClearCurrentShaderName()
{
    CurrentShaderName().clear();
}

// The pattern may stand anywhere in the name. The space in "gles " matters: for kind 8 the name
// "glesdesktop " does not contain it and is skipped, while "gles " is kept. Kind 5 skips every
// name, and a kind without a case, such as 7, skips none.
bool IsSubProgramSkipped(int rendererKind, const char* name)
{
    const char* pattern = nullptr;
    switch (rendererKind)
    {
    case 0: pattern = "opengl"; break;
    case 1: pattern = "d3d9"; break;
    case 2: pattern = "d3d11"; break;
    case 3: pattern = "ps3"; break;
    case 5: return true;
    case 6: pattern = "xbox360"; break;
    case 8: pattern = "gles "; break;
    case 9: pattern = "flash"; break;
    case 10: pattern = "glesdesktop "; break;
    default: return false;
    }
    return std::strstr(name, pattern) == nullptr;
}
