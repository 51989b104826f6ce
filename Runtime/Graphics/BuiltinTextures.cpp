#include "Runtime/Graphics/BuiltinTextures.h"

namespace
{
TextureID gBuiltinTextureIDs[6] = {};
}

TextureID GetBuiltinTextureID(int dimension)
{
    return dimension >= 0 && dimension < 6 ? gBuiltinTextureIDs[dimension] : 0;
}
