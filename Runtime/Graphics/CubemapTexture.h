#pragma once
// A Texture2D whose storage holds six square faces (face i at i x completeImageSize), uploaded
// as one cube texture; it can blend the pixels of neighbouring faces across the cube's edges.
#include <vector>

#include "Runtime/Graphics/Texture2D.h"

enum CubemapFace
{
    kCubeFaceUnknown = -1,
    kCubeFacePX = 0,
    kCubeFaceNX,
    kCubeFacePY,
    kCubeFaceNY,
    kCubeFacePZ,
    kCubeFaceNZ,
};

class Cubemap : public Texture2D
{
    REGISTER_DERIVED_CLASS(Cubemap, Texture2D, 89)
    DECLARE_OBJECT_SERIALIZE()

public:
    Cubemap(MemLabelId label, ObjectCreationMode mode);

    int GetDimension() const override { return kTexDimCUBE; }
    void UploadTexture(bool force) override;
    void RebuildMipMap() override;
    // Square power-of-two faces; false with a message otherwise.
    virtual bool InitCubemapTexture(int width, int height, int format, int flags = 0);

    // Blends the texels within the given width of every cube edge (every mip level).
    void SmoothEdges(int width);

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

// Averages the six faces' texels across the twelve cube edges and eight corners: faces of size
// x size texels of channelCount floats each.
void FixupCubemapEdges(float* faces[6], int size, int channelCount, int width);
