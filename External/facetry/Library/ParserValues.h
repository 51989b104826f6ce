#pragma once
// Numbers of a shader's render state that may be bound to material properties: the parse tree
// stores them, and the runtime pass state keeps them in the same form and resolves them from a
// property sheet at draw time.

namespace Facetry
{
// A constant (propertyId -1) or a value read from the property propertyId (value then 0).
struct ParserValue
{
    float value = 0.0f;
    int propertyId = -1;
};

// A colour or vector: each component on its own, or the whole vector from vectorPropertyId
// (the components then stay (0, -1)).
struct ParserVector
{
    ParserValue x, y, z, w;
    int vectorPropertyId = -1;
};
}
