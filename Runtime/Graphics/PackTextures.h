#pragma once
// Packs textures into one atlas texture with a tree of rectangles that split in two, growing the
// atlas in powers of two up to a maximum size and shrinking the sources when they do not fit.
// DXT1 and DXT5 sources of one kind of mip chain give a DXT5 (or DXT1) atlas, anything else an
// ARGB32 one.
#include <vector>

#include "Runtime/Math/Rect.h"

class Texture2D;

// One leaf or split of the packing tree; children are indices into the tree's node list.
struct AtlasNode
{
    int left = -1;
    int right = -1;
    Rectf rect;
    bool used = false;
};

// Places a width x height rectangle (plus padding) in the tree, splitting the leaf it takes;
// answers the index of that leaf, or -1 when nothing has room. With alignToFour the cuts fall
// on multiples of 4 texels.
int InsertAtlasNode(std::vector<AtlasNode>& nodes, float width, float height, float padding, bool alignToFour);

// rects receives each entry's place in texture coordinates; a null entry gets (0, 0, 0, 0), and
// the same texture given twice shares one place. The maximum size is also limited by the
// device's. With upload the atlas is completed and sent to the device (made unreadable with
// makeNoLongerReadable). False, with the atlas unchanged, when the sources cannot be arranged.
bool PackTextures(Texture2D& atlas, int maximumSize, const std::vector<Texture2D*>& textures, std::vector<Rectf>& rects,
                  int padding, bool upload, bool makeNoLongerReadable);
// The packing of distinct textures; creationFlags go to the atlas's storage.
bool PackTexturesInternal(Texture2D& atlas, int maximumSize, const std::vector<Texture2D*>& textures,
                          std::vector<Rectf>& rects, int padding, int creationFlags);
