/*
 * Draws one invisible triangle with the normal passes of the loaded shaders, once for each keyword
 * combination of a pass's leading program. One vertex chunk is filled at the start and reused by
 * every draw. The variant is chosen by overwriting the global keyword set, which is put back after
 * each shader. Two sets of visited passes and programs keep shared ones from being drawn again.
 */
#include "Runtime/Camera/ShaderWarmup.h"

#include <cstring>
#include <set>
#include <vector>

#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
// One bit for each channel, so the chunk can feed whatever inputs a pass asks for.
constexpr uint32_t kAllChannels = (1u << kShaderChannelCount) - 1;
constexpr int kTriangleVertices = 3;

void DrawWithPass(ShaderPass& pass, const PropertySheet* sheet, DynamicVBO& vbo)
{
    // A pass that yields no channels is not drawn.
    if (const ChannelAssigns* channels = pass.Apply(sheet))
        vbo.DrawChunk(*channels);
}
}

void WarmupAllShaders()
{
    const double start = GetTimeSinceStartup();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Leaves before any device state or keyword has been touched.
    if (vbo == nullptr || !vbo->GetChunk(kAllChannels, kTriangleVertices, 0, kDrawTriangleStrip, &vertices, &indices))
        return;
    // The chunk holds every channel, so a vertex is as large as all their default sizes together;
    // the clear below depends on this matching the mask.
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        stride += GetDefaultVertexChannelSize(channel);
    // Every vertex at the origin: the triangle covers nothing.
    std::memset(vertices, 0, size_t(stride) * kTriangleVertices);
    vbo->ReleaseChunk(kTriangleVertices, 0);

    DeviceMVPMatricesState savedMatrices;
    LoadOrthoMatrix(-1.0f, 100.0f);

    std::vector<int> shaderIDs;
    Object::FindAllDerivedObjectIDs(Shader::kClassID, &shaderIDs, false);
    int shaders = 0;
    int combinations = 0;
    // A pass or program shared by several shaders is warmed once.
    std::set<const ShaderPass*> warmedPasses;
    std::set<const Program*> warmedPrograms;
    ShaderKeywordSet& globalKeywords = GlobalShaderKeywords();
    for (int id : shaderIDs)
    {
        const Shader* shader = PPtr<Shader>::FromInstanceID(id).Get();
        const IntShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
        if (parsed == nullptr)
            continue;
        // The keyword set is global to all drawing, so a copy is taken before the variants
        // overwrite it.
        const ShaderKeywordSet savedKeywords = globalKeywords;
        const PropertySheet* sheet = parsed->GetProperties();
        for (const IntSubShader* subShader : parsed->GetSubShaders())
        {
            for (ShaderPass* pass : subShader->GetPasses())
            {
                // The type is tested first, so passes of other types never enter the set.
                if (pass->GetType() != kPassNormal || !warmedPasses.insert(pass).second)
                    continue;
                Program* vertex = pass->GetState().GetProgram(kShaderSlotVertex);
                Program* fragment = pass->GetState().GetProgram(kShaderSlotFragment);
                Program* chosen = fragment;
                // The program with more variants sets the list, the fragment program on a tie: 4
                // vertex and 6 fragment variants give 6 draws with the fragment program's
                // keywords.
                if (vertex != nullptr && (fragment == nullptr || vertex->GetSubProgramCount() > fragment->GetSubProgramCount()))
                    chosen = vertex;
                // Without programs there are no variants to walk, so one draw is enough.
                if (chosen == nullptr)
                {
                    DrawWithPass(*pass, sheet, *vbo);
                    ++combinations;
                    continue;
                }
                if (!warmedPrograms.insert(chosen).second)
                    continue;
                for (int variant = 0; variant < chosen->GetSubProgramCount(); ++variant)
                {
                    // Must come before the draw, which applies the pass under these keywords.
                    globalKeywords = chosen->GetSubProgramKeywords(variant);
                    DrawWithPass(*pass, sheet, *vbo);
                    ++combinations;
                }
            }
        }
        globalKeywords = savedKeywords;
        ++shaders;
    }
    ConsolePrintf("Shader warmup: %i shaders %i combinations %.3fs\n", shaders, combinations,
                  GetTimeSinceStartup() - start);
}
