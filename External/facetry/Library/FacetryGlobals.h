#pragma once
// Process-wide services of the shader runtime: the tag registry, the global property sheet
// with the six default texture environments and the global maximum LOD, and the property
// lookup every fixed-function and program parameter goes through: the given sheet, then the
// global sheet, then the device's built-in values, then a default.
#include <string>

#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderTags.h"

// Where a lookup found its value.
enum PropertyLocation
{
    kPropertyInSheet = 0,
    kPropertyInGlobalSheet = 1,
    kPropertyBuiltin = 2,
    kPropertyNone = 3,    // the id was -1
    kPropertyDefault = 4, // not found: a default came back
};

// Once per run: global sheet, default texture environments, maximum LOD.
void InitializeFacetryGlobals();
// Shutdown: the globals, the property names, the tags and the keywords.
void CleanupFacetryGlobals();
// Null before InitializeFacetryGlobals.
PropertySheet* GetGlobalProperties();
// The default environment of a dimension (0 to 5); null before InitializeFacetryGlobals.
TexEnv* GetDefaultTexEnv(int dimension);
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);

const float* FindFloatProperty(const PropertySheet* sheet, FastPropertyName id, int* location = nullptr);
const float* FindVectorProperty(const PropertySheet* sheet, FastPropertyName id, int* location = nullptr);
// count: the floats the caller needs; usableCount gets how many it may read.
const float* FindMatrixProperty(const PropertySheet* sheet, FastPropertyName id, int count, int* usableCount,
                                int* location = nullptr);
const int* FindBufferProperty(const PropertySheet* sheet, FastPropertyName id, int* location = nullptr);
// dimension 5 accepts any bound texture.
TexEnv* FindTexEnvProperty(const PropertySheet* sheet, FastPropertyName id, int dimension, int* location = nullptr);
// (currentDimension, texGenMode) of the environment, or (-1, -1).
void GetTexEnvPropertyInfo(const PropertySheet* sheet, FastPropertyName id, int* dimension, int* texGen);

// A constant matrix, or the matrix property it is bound to (propertyId not -1).
const float* ResolveMatrixValue(const float* matrix, FastPropertyName propertyId, const PropertySheet* sheet);
