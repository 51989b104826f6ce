#pragma once
// Packs textures into one atlas texture: each source keeps its pixel size and lies at a place of
// its own, padding pixels apart.
#include <vector>

#include "Runtime/Math/Rect.h"

class Texture2D;

// The atlas becomes ARGB32 of the smallest power-of-two size, up to maximumSize on each side, in
// which shelves of the sources (tallest first) fit; a null source takes no room and gets an empty
// rectangle. rects receives each source's place in texture coordinates. False, with the atlas
// unchanged, when the sources do not fit the maximum size.
bool PackTextures(Texture2D& atlas, int maximumSize, const std::vector<Texture2D*>& textures, std::vector<Rectf>& rects,
                  int padding, bool makeNoLongerReadable);
