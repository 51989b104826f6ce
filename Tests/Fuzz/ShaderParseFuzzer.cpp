// Feeds arbitrary bytes to the Facetry parse entry for both device kinds. Besides what the
// sanitizers catch, every parse must leave no state scope, program slot or token text behind.
#include <cstdint>
#include <cstdlib>

#include "External/facetry/Library/FacetryParseState.h"
#include "External/facetry/Library/FacetryParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int rendererKind : {8, 7})
    {
        ShaderErrors errors;
        delete ParseShaderSource(reinterpret_cast<const char*>(data), size, rendererKind, errors);
        const Facetry::ParseContext& context = Facetry::GetParseContext();
        if (!context.scopes.empty() || context.currentProgram != nullptr || context.liveTempStrings != 0)
            std::abort();
        for (const Facetry::ParserProgramList* list : context.programSlots)
        {
            if (list != nullptr)
                std::abort();
        }
    }
    return 0;
}
