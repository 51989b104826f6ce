#pragma once
// Procedural materials built in code over the "Tiles" package of Fixtures/tiles.json (written by
// the package tool), with the device on a headless context and a fresh SubstanceSystem per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

// One output's expected pixels: RGBA bytes, bottom row first.
struct ReferenceImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class ProceduralTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A material over the package with the Tiles graph's inputs and one texture per output UID.
    ProceduralMaterial* MakeMaterial(const std::vector<uint32_t>& outputs = {100, 101, 102, 103}, int loadingBehavior = 1,
                                     bool withIdentifiers = true);
    ProceduralTexture* TextureOf(ProceduralMaterial& material, uint32_t packageUID);
    // The device texture read back through a framebuffer (row 0 = the bottom row).
    std::vector<uint8_t> ReadTexture(const ProceduralTexture& texture);
    // The Python reference for the given input values (JSON text, see procedural_reference.py).
    std::map<uint32_t, ReferenceImage> Reference(const std::string& valuesJSON = "{}");
    void ExpectPixels(const ProceduralTexture& texture, const ReferenceImage& expected);
    std::string TempPath(const std::string& name) const { return m_Temp + "/" + name; }

    EGLTestContext m_Context;
    SubstanceArchive* m_Archive = nullptr;
    // The objects a test made, with their IDs: a test or a material may have destroyed one, so
    // tear-down looks each up by ID before touching it.
    struct KeptObject
    {
        KeptObject(Object* kept) : object(kept), id(kept->GetInstanceID()) {}
        bool Alive() const { return Object::IDToPointer(id) == object; }
        Object* object;
        int id;
    };
    std::vector<KeptObject> m_Objects;
    std::string m_Temp;
};
