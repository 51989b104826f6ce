// Transforms, lights, material and fog as shader input, and the preparation of every draw.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Marks which matrices changed. UpdateWorldViewMatrix tests the world and view bits together and
// clears both after rebuilding their product.
enum MatrixDirtyBits
{
    kWorldDirty = 1,
    kViewDirty = 2,
    kProjectionDirty = 4,
};

void CopyVector(const float* source, float* destination)
{
    std::copy(source, source + 4, destination);
}

Vector4f Splat(float value)
{
    return Vector4f(value, value, value, value);
}

// Measures the scale a matrix applies along one axis. Storage is column-major, so column 1 is
// elements 4 to 6; the fourth element is left out.
float ColumnLength(const Matrix4x4f& m, int column)
{
    const float* c = m.GetPtr() + column * 4;
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

void ScaleUpper3x3(Matrix4x4f& m, float scale)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= scale;
}

void ClearTranslation(Matrix4x4f& m)
{
    m[12] = m[13] = m[14] = 0.0f;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    return out;
}

// The cached shader of the key, compiled on a miss; a failed compile stays cached as 0.
template <class ShaderCache>
GLuint FindOrCompileShader(ShaderCache& cache, const FixedFunctionStateGLES20& key, GLenum type,
                           const std::string& source, const char* failure)
{
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const GLuint shader = CompileGLSLShader(type, source, failure);
    cache.emplace(key, shader);
    return shader;
}

template <class ShaderCache>
void DeleteShaders(ShaderCache& cache)
{
    for (const auto& entry : cache)
    {
        // A 0 is a failed compile kept in the cache, with no GL shader behind it.
        if (entry.second != 0)
            gGL.glDeleteShader(entry.second);
    }
    cache.clear();
}

void UploadMatrix4(const BuiltinShaderParamIndices::MatrixParamData& entry, const Matrix4x4f& m)
{
    // Writes to the program in use and bypasses the uniform cache, so the matrix is sent again on
    // each draw that uses it.
    gGL.glUniformMatrix4fv(entry.gpuIndex, 1, GL_FALSE, m.GetPtr());
}
}

// Transforms --------------------------------------------------------------------------------------

void GfxDeviceGLES20::SetWorldMatrix(const float matrix[16])
{
    std::copy(matrix, matrix + 16, m_WorldMatrix.GetPtr());
    // The product with the view is left to UpdateWorldViewMatrix, so several changes between two
    // draws cost one multiplication.
    m_FF.matrixDirty |= kWorldDirty;
}

void GfxDeviceGLES20::SetViewMatrix(const float matrix[16])
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    // A new view also resets the world matrix to identity, so SetWorldMatrix must come after this
    // call; a world matrix set before it is lost. The view-projection product is refreshed at
    // once, while world-view waits for its next use.
    m_FF.matrixDirty |= kWorldDirty | kViewDirty;
    Matrix4x4f& view = values.GetWritableMatrixParam(kShaderMatView);
    std::copy(matrix, matrix + 16, view.GetPtr());
    values.SetMatrixParam(kShaderMatViewProj, Multiply(values.GetMatrixParam(kShaderMatProj), view));
    m_WorldMatrix.SetIdentity();
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    m_ProjectionMatrix = matrix;
    values.SetMatrixParam(kShaderMatProj, matrix);
    // The view-projection follows the new projection at once: a matrix-stack pop restores the
    // view before the projection, and a stale product would place every vertex wrongly.
    values.SetMatrixParam(kShaderMatViewProj, Multiply(matrix, values.GetMatrixParam(kShaderMatView)));
    m_FF.matrixDirty |= kProjectionDirty;
}

void GfxDeviceGLES20::UpdateWorldViewMatrix()
{
    if ((m_FF.matrixDirty & (kWorldDirty | kViewDirty)) == 0)
        return;
    // The view is on the left, so a vertex goes through the world matrix first. Readers of
    // m_FF.worldView depend on this having run since the last matrix change; BeforeDrawCall and
    // GetMatrix both call it first.
    m_FF.worldView = Multiply(m_BuiltinParamValues.GetMatrixParam(kShaderMatView), m_WorldMatrix);
    m_FF.matrixDirty &= ~(kWorldDirty | kViewDirty);
}

void GfxDeviceGLES20::GetMatrix(float outMatrix[16])
{
    UpdateWorldViewMatrix();
    std::copy(m_FF.worldView.GetPtr(), m_FF.worldView.GetPtr() + 16, outMatrix);
}

const float* GfxDeviceGLES20::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatView).GetPtr();
}

// Lights, material, fog ----------------------------------------------------------------------------

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_FF.lighting = on;
    m_FF.separateSpecular = separateSpecular;
    m_FF.colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    CopyVector(ambient, m_FF.ambient);
    CopyVector(diffuse, m_FF.diffuse);
    CopyVector(specular, m_FF.specular);
    CopyVector(emissive, m_FF.emissive);
    // Only the diffuse colour keeps its alpha. Shininess comes in as 0 to 1 and is stored as an
    // exponent up to 128: 0.5 gives 64, and 3 is clamped to 128.
    m_FF.ambient[3] = m_FF.specular[3] = m_FF.emissive[3] = 1.0f;
    // Written so that a NaN (a script's float) ends at 0 like a negative value: pow with a NaN
    // exponent would turn every lit pixel into NaN.
    m_FF.shininess = shininess > 0.0f ? std::min(shininess, 1.0f) * 128.0f : 0.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    CopyVector(color, m_FF.color);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::SetAmbient(const float color[4])
{
    CopyVector(color, m_FF.lightModelAmbient);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient, Vector4f(color));
}

void GfxDeviceGLES20::DisableLights(int firstLight)
{
    // This call alone sets how many lights the generated programs handle, as SetLight does not
    // touch the count. With a limit of 8, a firstLight of 10 gives 8 and -1 gives 0.
    const int maxLights = std::min(gGraphicsCaps.maxLights, kMaxLights);
    m_FF.lightCount = std::clamp(firstLight, 0, maxLights);
    // Slots past the count are reset up to kMaxLights, not just to the device's limit, so a shader
    // that reads a fixed number of lights does not see values from an earlier draw.
    for (int light = m_FF.lightCount; light < kMaxLights; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLight0Diffuse + light, Vector4f());
        m_BuiltinParamValues.SetVectorParam(kShaderVecLight0Position + light, Vector4f(0, 0, 1, 0));
    }
}

void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kMaxLights)
        return;
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    // Positions and directions are converted to view space here, with the view of this moment. The
    // view must therefore be set before the lights, and lights must be set again after it changes.
    const Matrix4x4f& view = values.GetMatrixParam(kShaderMatView);
    m_FF.lightTypes[light] = data.type;

    if (data.spotAngle > 0.0f)
    {
        // Negated, so the stored vector points from the lit scene back towards the light, the same
        // sense as the directional vector below.
        const Vector3f d = view.MultiplyVector3(Vector3f(data.spotDirection[0], data.spotDirection[1], data.spotDirection[2]));
        values.SetVectorParam(kShaderVecLight0SpotDirection + light, Vector4f(-d.x, -d.y, -d.z, 0.0f));
    }
    else
        values.SetVectorParam(kShaderVecLight0SpotDirection + light, Vector4f(0, 0, 1, 0));

    const Vector3f p(data.position[0], data.position[1], data.position[2]);
    if (data.type == kLightDirectional)
    {
        // A w of 0 marks a direction, a w of 1 a point. MultiplyVector3 leaves out the view's
        // translation, which must not affect a direction, while MultiplyPoint3 includes it.
        const Vector3f d = view.MultiplyVector3(p);
        values.SetVectorParam(kShaderVecLight0Position + light, Vector4f(-d.x, -d.y, -d.z, 0.0f));
    }
    else
    {
        const Vector3f e = view.MultiplyPoint3(p);
        values.SetVectorParam(kShaderVecLight0Position + light, Vector4f(e.x, e.y, e.z, 1.0f));
    }
    values.SetVectorParam(kShaderVecLight0Diffuse + light, Vector4f(data.color));

    const float rangeSquared = data.range * data.range;
    // The first two attenuation values describe the cone as (cosine - x) * y, which is 0 at half
    // the spot angle and 1 at a quarter of it. Lights without a cone store -1 and 1, so the term
    // is at least 1 for a cosine of 0 or more.
    if (data.spotAngle > 0.0f)
    {
        // For a 60 degree spot, c2 is cos 30 = 0.866 and c4 is cos 15 = 0.966, so spread is about
        // 10. Equal cosines, as with a tiny angle, would divide by zero and take 1 instead.
        const float radians = data.spotAngle / 360.0f * 2.0f * 3.14159265358979f;
        const float c2 = std::cos(radians / 2.0f);
        const float c4 = std::cos(radians / 4.0f);
        const float spread = c4 - c2 != 0.0f ? 1.0f / (c4 - c2) : 1.0f;
        values.SetVectorParam(kShaderVecLight0Atten + light, Vector4f(c2, spread, data.quadAtten, rangeSquared));
    }
    else
        values.SetVectorParam(kShaderVecLight0Atten + light, Vector4f(-1.0f, 1.0f, data.quadAtten, rangeSquared));
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode != kFogDisabled)
    {
        m_FogParams.mode = kFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

// Programs -------------------------------------------------------------------------------------------

void GfxDeviceGLES20::SetShaders(SubProgram* const programs[kShaderSlotCount], const PropertySheet* sheet)
{
    // Only the vertex slot decides the path. The cast is valid because the kind is checked first;
    // a missing program or one of another kind leaves m_BoundGLSL null, and the next draw uses a
    // generated fixed-function program. The sheet is kept as a pointer and read at the draw, so it
    // must live until then.
    SubProgram* vertex = programs != nullptr ? programs[kShaderSlotVertex] : nullptr;
    GpuProgram* gpuProgram = vertex != nullptr ? vertex->GetGpuProgram() : nullptr;
    m_BoundGLSL = gpuProgram != nullptr && gpuProgram->GetKind() == kGpuProgramGLSLES
                      ? static_cast<GlslGpuProgramGLES20*>(gpuProgram)
                      : nullptr;
    m_BoundSheet = sheet;
}

void GfxDeviceGLES20::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    // The block applies to the next draw only: BeforeDrawCall clears it on success and on both of
    // its failure returns, so one object's values do not leak into the next.
    m_MaterialProperties = block;
}

void GfxDeviceGLES20::ForgetGLProgram(GLuint program)
{
    // GL can give a deleted program's number to a new one. If the mirror kept it, the new program
    // would seem to be in use already and never be bound.
    if (static_cast<int>(program) == m_State.glProgram)
        m_State.glProgram = -1;
}

void GfxDeviceGLES20::ForgetGLSLProgram(const GlslGpuProgramGLES20* program)
{
    // Drops the raw pointer before it can dangle; the next draw falls back to the fixed-function
    // path unless SetShaders runs first.
    if (program == m_BoundGLSL)
        m_BoundGLSL = nullptr;
}

// Brings uniforms, program and depth test up to date for one draw. False means there is no usable
// program, and the caller must skip its draw call. The order matters: built-in values are filled
// in first, then the program is applied, then the uniforms that need it in use are written.
bool GfxDeviceGLES20::BeforeDrawCall(bool immediateMode)
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    UpdateWorldViewMatrix();
    if (m_FF.lighting)
    {
        values.SetVectorParam(kShaderVecFFMatEmission, Vector4f(m_FF.emissive));
        values.SetVectorParam(kShaderVecFFMatAmbient, Vector4f(m_FF.ambient));
        values.SetVectorParam(kShaderVecFFMatDiffuse, Vector4f(m_FF.diffuse));
        values.SetVectorParam(kShaderVecFFMatSpecular, Vector4f(m_FF.specular));
        values.SetVectorParam(kShaderVecFFMatShininess, Splat(m_FF.shininess));
    }
    if (m_FogParams.mode >= kFogLinear)
    {
        values.SetVectorParam(kShaderVecFFFogColor, Vector4f(m_FogParams.color));
        Vector4f params(m_FogParams.density * 1.2011224f, m_FogParams.density * 1.4426950f, 0.0f, 0.0f);
        if (m_FogParams.mode == kFogLinear)
        {
            // Gives a fog factor of distance * z + w. With start 10 and end 60, k is 0.02, z is
            // -0.02 and w is 1.2, so the factor is 1 at 10, 0.5 at 35 and 0 at 60. A range too
            // small to divide by makes both terms 0.
            const float range = m_FogParams.end - m_FogParams.start;
            const float k = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
            params.z = -k;
            params.w = m_FogParams.end * k;
        }
        values.SetVectorParam(kShaderVecFFFogParams, params);
    }
    values.SetVectorParam(kShaderVecFFAlphaTestRef, Splat(m_State.alphaValue));

    GpuProgramParameters* params = nullptr;
    UniformCacheGLES20* cache = nullptr;
    if (m_BoundGLSL != nullptr)
    {
        // The index selects a built variant of the program; the parameters and uniform cache below
        // must come from that same variant, as uniform locations differ between programs.
        const int index = m_BoundGLSL->ApplyGlslProgram(m_BoundSheet);
        if (index < 0)
        {
            // A program that failed to build was reported when it was made; nothing is drawn
            // with whatever program GL happens to have.
            m_MaterialProperties.Clear();
            return false;
        }
        params = &m_BoundGLSL->GetParameters(index);
        cache = &m_BoundGLSL->GetUniformCache(index);
    }
    else
    {
        values.SetVectorParam(kShaderVecFFColor, Vector4f(m_FF.color));
        for (int unit = 0; unit < m_State.textureUnitsInUse && unit < kMaxTextureUnits; ++unit)
            values.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit, Vector4f(m_State.textures[unit].envColor));
        // The key is built from the current state on each draw, so a state change picks another
        // program without any explicit notification.
        FixedFunctionProgramGLES20& program = GetFixedFunctionProgram(BuildFixedFunctionState());
        if (program.GetGLProgram() == 0)
        {
            // Reported once when the key's program failed to link.
            m_MaterialProperties.Clear();
            return false;
        }
        program.ApplyFixedFunctionProgram(m_BoundSheet != nullptr ? m_BoundSheet : GetGlobalProperties());
        params = &program.GetParameters();
        cache = &program.GetUniformCache();
    }

    // glUniform calls act on the program in use, so this has to follow the apply calls above.
    UploadBuiltinMatrices(params->GetBuiltinParams(), *cache);
    if (m_BoundGLSL != nullptr)
    {
        // Per-draw properties come after the program has been applied with its sheet, so they
        // override the material's values of the same name.
        for (const MaterialPropertyBlock::PropertyHeader& header : m_MaterialProperties.GetProperties())
        {
            const GpuProgramParameters::ValueParameter* param = params->FindParam(header.name);
            // Names the program does not use are skipped, and so are values of another shape: a
            // matrix is not written to a vector uniform or the reverse.
            if (param == nullptr || param->rowCount != header.rows)
                continue;
            const float* value = m_MaterialProperties.GetValue(header);
            if (header.rows == 4)
                gGL.glUniformMatrix4fv(param->location, 1, GL_FALSE, value);
            else if (header.rows == 1)
            {
                // A float (or a shorter vector) on a wider uniform is padded with zeros, as in a
                // pass's values; reading on would take the next entry's floats, or run off the block.
                float padded[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                const size_t available = std::min<size_t>(size_t(header.cols) * header.arraySize, 4);
                std::copy(value, value + available, padded);
                cache->SetVector(param->location, padded, param->colCount);
            }
        }
    }
    m_MaterialProperties.Clear();
    ApplyDepthTestForDraw();
    return true;
}

// Settles the depth test just before the draw, when scissor, viewport and program are known. Where
// the cleared depth lets every fragment pass, the test is turned off; a later draw that needs it
// finds the mirror differing from its state and turns it on again.
void GfxDeviceGLES20::ApplyDepthTestForDraw()
{
    // A postponed clear has to reach GL before a draw that may read or write what it clears; made
    // afterwards, it would erase that draw's depth or stencil.
    if (m_HeldClear.held && DrawMayUseHeldClear())
        MakeHeldClear();
    const DeviceDepthStateGLES20* depth = m_CurrentDepthState;
    if (depth == nullptr)
    {
        // The GL state stays as the last depth state left it, which may write depth.
        m_DepthHoldsClear = false;
        return;
    }
    // GL_NEVER stands for a disabled test here, as the mirror below shows. Such a draw writes no
    // depth either, so m_DepthHoldsClear stays as it is.
    if (depth->depthFunc == GL_NEVER)
        return;
    const bool writes = depth->sourceState.depthWrite != 0;
    if (PassesEverywhere(*depth))
    {
        // Disabling the test also stops depth writes in GL, which is why PassesEverywhere accepts
        // only states that do not write. The mirror check avoids repeating the call for a run of
        // such draws.
        if (m_State.depthFunc != GL_NEVER)
        {
            gGL.glDisable(GL_DEPTH_TEST);
            m_State.depthFunc = GL_NEVER;
        }
        return;
    }
    if (m_State.depthFunc != static_cast<int>(depth->depthFunc))
        GLESStateSetters::ApplyDepthState(gGL, m_State, static_cast<int>(depth->depthFunc), false, depth->depthFunc,
                                          depth->sourceState.depthWrite);
    // From here on the buffer may hold nearer depths than the clear value, so later draws need a
    // real test.
    if (writes)
        m_DepthHoldsClear = false;
}

// Answers true when in doubt, since an early clear costs only time while a late one would change
// the picture.
bool GfxDeviceGLES20::DrawMayUseHeldClear() const
{
    if (m_HeldClear.flags & kGfxClearStencil)
    {
        // Without a known stencil state, GL itself is asked. A disabled stencil test neither reads
        // nor changes the stencil buffer, so such a draw can go ahead of the clear.
        const bool stencilTest = m_CurrentStencilState != nullptr ? m_CurrentStencilState->sourceState.stencilEnable != 0
                                                                  : gGL.glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
        if (stencilTest)
            return true;
    }
    if (!(m_HeldClear.flags & kGfxClearDepth))
        return false;
    const DeviceDepthStateGLES20* depth = m_CurrentDepthState;
    if (depth == nullptr)
        return true;
    // A draw whose test is off or left out neither reads nor writes the depth.
    return depth->depthFunc != GL_NEVER && !PassesEverywhere(*depth);
}

// Needs the same depth surface that was cleared, a state that does not write, and a comparison
// that accepts equal depth. GL_LESS does not qualify, because a fragment exactly on the far plane
// would fail it.
bool GfxDeviceGLES20::PassesEverywhere(const DeviceDepthStateGLES20& depth) const
{
    // Every fragment's depth is at most the far plane's, which the cleared depth holds.
    return m_DepthHoldsClear && m_ClearedDepthSurface == m_Surfaces.GetActiveDepthSurface() &&
           depth.sourceState.depthWrite == 0 && (depth.depthFunc == GL_LEQUAL || depth.depthFunc == GL_ALWAYS) &&
           DrawLiesInClearedDepth();
}

bool GfxDeviceGLES20::DrawLiesInClearedDepth() const
{
    if (m_DepthHoldsWholeClear)
        return true;
    // A camera clears its rectangle scissored and draws into it as its viewport, unscissored.
    const int* cleared = m_DepthClearRect;
    // Rectangles are x, y, width, height. With {0, 0, 100, 100} cleared, {50, 50, 60, 20} is
    // outside because 50 + 60 exceeds 100. The sums use 64 bits so that large values cannot
    // overflow into a false match; an empty rectangle never counts as inside.
    const auto inside = [cleared](const int* rect) {
        return rect[2] > 0 && rect[3] > 0 && rect[0] >= cleared[0] && rect[1] >= cleared[1] &&
               int64_t(rect[0]) + rect[2] <= int64_t(cleared[0]) + cleared[2] &&
               int64_t(rect[1]) + rect[3] <= int64_t(cleared[1]) + cleared[3];
    };
    // The scissor mirror is tested for exactly 1 and exactly 0, so an unknown value matches
    // neither and the answer is false, which keeps the depth test on.
    if (m_State.scissor == 1)
        return inside(m_State.scissorRect);
    // Clipping keeps a triangle's fragments, and those of the one-pixel lines and points the
    // generated programs draw, inside the viewport; a GLSL program's point size may reach past it.
    // The mirror's viewport is all zeros until set after an invalidation, so it is then not inside.
    return m_State.scissor == 0 && m_BoundGLSL == nullptr && inside(m_State.viewport);
}

// Generated fixed-function programs ----------------------------------------------------------------

FixedFunctionStateGLES20 GfxDeviceGLES20::BuildFixedFunctionState() const
{
    FixedFunctionStateGLES20 key;
    // Light fields are filled in only for lit draws, so unlit draws share one key whatever lights
    // were set before.
    if (m_FF.lighting)
    {
        bool allDirectional = true;
        for (int light = 0; light < m_FF.lightCount; ++light)
        {
            // Four bits per light, light 0 lowest: types 1 and 2 give 0x21. Eight lights fill the
            // 32 bits.
            key.lightTypes |= uint32_t(m_FF.lightTypes[light] & 0xF) << (4 * light);
            allDirectional = allDirectional && m_FF.lightTypes[light] == kLightDirectional;
        }
        key.allLightsDirectional = allDirectional;
        key.lighting = true;
        key.lightCount = uint8_t(m_FF.lightCount);
        key.separateSpecular = m_FF.separateSpecular;
        if (m_FF.colorMaterial == 1)
            key.colorMaterial1 = true;
        else if (m_FF.colorMaterial == 2)
            key.colorMaterial2 = true;
        else if (m_FF.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    }
    key.noVertexColor = !m_State.vertexColorPresent;
    key.textureUnits = std::min(m_State.textureUnitsInUse, int(kMaxTextureUnits));
    for (int unit = 0; unit < key.textureUnits; ++unit)
    {
        const TextureUnitState& state = m_State.textures[unit];
        const int texGen = std::max(state.texGen, 0);
        key.cubeMap[unit] = state.dimension == kTexDimCUBE ? 1 : 0;
        key.colorCombiners[unit] = state.colorCombiner;
        key.alphaCombiners[unit] = state.alphaCombiner;
        key.texGen[unit] = texGen;
        // Two bits per unit: the lower says a texture matrix is needed, the upper that the
        // coordinates are projected. Unit 1 with both sets bits 2 and 3, or 0xC. Generated
        // coordinates need the matrix even when the unit's own is identity, as
        // TextureMatrixForDraw builds the generation into it.
        if (!state.identityMatrix || texGen > 0)
            key.textureMatrixBits |= 1u << (2 * unit);
        if (state.projected)
            key.textureMatrixBits |= 1u << (2 * unit + 1);
    }
    key.fogMode = uint8_t(std::max(m_FogParams.mode, 0));
    // Never stays in the key: its program discards every fragment.
    const int alphaFunc = m_State.alphaFunc;
    // Where the driver has its own alpha test the key leaves the function out, so changing it does
    // not multiply the programs. The -1 is a function not set yet.
    if (!gGraphicsCaps.hasQCOMAlphaTest && alphaFunc != -1 && alphaFunc != kFuncDisabled && alphaFunc != kFuncAlways)
        key.alphaTest = uint8_t(alphaFunc);
    return key;
}

FixedFunctionProgramGLES20& GfxDeviceGLES20::GetFixedFunctionProgram(const FixedFunctionStateGLES20& key)
{
    const auto found = m_FFPrograms.find(key);
    if (found != m_FFPrograms.end())
        return *found->second;
    const std::string vertexSource = GenerateFixedFunctionVertexShader(key);
    const std::string fragmentSource = GenerateFixedFunctionFragmentShader(key);
    const GLuint vertex = FindOrCompileShader(m_FFVertexShaders, key, GL_VERTEX_SHADER, vertexSource,
                                              "GLES20: failed to compile vertex shader:\n%s\n");
    const GLuint fragment = FindOrCompileShader(m_FFFragmentShaders, key, GL_FRAGMENT_SHADER, fragmentSource,
                                                "GLES20: failed to compile fragment shader:\n%s\n");
    FixedFunctionProgramGLES20* program =
        new FixedFunctionProgramGLES20(vertex, fragment, vertexSource, fragmentSource);
    // Stored even when compiling or linking failed, so the error is not repeated on each draw;
    // BeforeDrawCall recognises such a program by its GL name of 0. The map owns the object until
    // ReleaseFixedFunctionPrograms deletes it.
    m_FFPrograms.emplace(key, program);
    return *program;
}

void GfxDeviceGLES20::ReleaseFixedFunctionPrograms(bool contextLost)
{
    for (auto& entry : m_FFPrograms)
    {
        // After a context loss the GL names are dead and may already belong to new objects. Each
        // program gives up its name before it is deleted, and the shader caches are emptied
        // without GL calls.
        if (contextLost)
            entry.second->AbandonGLProgram();
        delete entry.second;
    }
    m_FFPrograms.clear();
    if (contextLost)
    {
        m_FFVertexShaders.clear();
        m_FFFragmentShaders.clear();
        return;
    }
    DeleteShaders(m_FFVertexShaders);
    DeleteShaders(m_FFFragmentShaders);
}

void GfxDeviceGLES20::UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices, UniformCacheGLES20& cache)
{
    const BuiltinShaderParamValues& values = m_BuiltinParamValues;
    const Matrix4x4f& world = m_WorldMatrix;
    const Matrix4x4f& worldView = m_FF.worldView;
    const float inverseScale = values.GetScale().w;
    const bool rescale = m_State.normalization == 1;

    if (indices.IsUsed(kShaderInstanceMatMVP))
        UploadMatrix4(indices.mat[kShaderInstanceMatMVP], Multiply(values.GetMatrixParam(kShaderMatProj), worldView));
    if (indices.IsUsed(kShaderInstanceMatMV))
        UploadMatrix4(indices.mat[kShaderInstanceMatMV], worldView);
    if (indices.IsUsed(kShaderInstanceMatTransMV))
    {
        Matrix4x4f transposed = worldView;
        transposed.Transpose();
        UploadMatrix4(indices.mat[kShaderInstanceMatTransMV], transposed);
    }
    if (indices.IsUsed(kShaderInstanceMatInvTransMV))
    {
        Matrix4x4f scaled = worldView, inverse;
        // With rescaling on, the uniform scale is taken out before the inversion, so the inverse
        // does not carry it. For an object scaled by 2 with an inverse scale of 0.5, the columns
        // return to length 1.
        if (rescale)
            ScaleUpper3x3(scaled, inverseScale);
        InvertMatrix4x4Affine(scaled, inverse);
        inverse.Transpose();
        UploadMatrix4(indices.mat[kShaderInstanceMatInvTransMV], inverse);
    }
    if (indices.IsUsed(kShaderInstanceMatM))
        UploadMatrix4(indices.mat[kShaderInstanceMatM], world);
    if (indices.IsUsed(kShaderInstanceMatInvM))
    {
        Matrix4x4f scaled = world, inverse;
        if (rescale)
            ScaleUpper3x3(scaled, inverseScale);
        InvertMatrix4x4Affine(scaled, inverse);
        UploadMatrix4(indices.mat[kShaderInstanceMatInvM], inverse);
    }
    if (indices.IsUsed(kShaderInstanceMatNormalMatrix))
    {
        Matrix4x4f normal = worldView;
        ClearTranslation(normal);
        if (rescale)
            ScaleUpper3x3(normal, inverseScale);
        // Takes the top three elements of each column, skipping 3, 7 and 11, and stays
        // column-major as glUniformMatrix3fv expects with GL_FALSE.
        const float upperLeft[9] = {normal[0], normal[1], normal[2], normal[4], normal[5],
                                    normal[6], normal[8], normal[9], normal[10]};
        gGL.glUniformMatrix3fv(indices.mat[kShaderInstanceMatNormalMatrix].gpuIndex, 1, GL_FALSE, upperLeft);
    }
    if (indices.IsUsed(kShaderInstanceScale))
    {
        const int count = indices.mat[kShaderInstanceScale].rows;
        // The row count is the uniform's component count here; one outside 1 to 4 is skipped,
        // since the scale has just four floats.
        if (count >= 1 && count <= 4)
            cache.SetVector(indices.mat[kShaderInstanceScale].gpuIndex, values.GetScale().GetPtr(), count);
    }
    for (int unit = 0; unit < kMaxTextureUnits; ++unit)
    {
        const int index = kShaderInstanceMatTexture0 + unit;
        if (!indices.IsUsed(index))
            continue;
        UploadMatrix4(indices.mat[index], TextureMatrixForDraw(unit));
    }
}

Matrix4x4f GfxDeviceGLES20::TextureMatrixForDraw(int unit) const
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // A program may declare more texture matrices than there are units in use; the extra ones get
    // identity instead of a stale matrix.
    if (unit >= m_State.textureUnitsInUse)
        return identity;
    const TextureUnitState& state = m_State.textures[unit];
    Matrix4x4f texture;
    std::copy(state.matrix, state.matrix + 16, texture.GetPtr());
    const Matrix4x4f& worldView = m_FF.worldView;
    switch (state.texGen)
    {
        case kTexGenDisabled:
        case kTexGenObject:
        // A mode of -1, not set yet, counts as no generation, the same reading
        // BuildFixedFunctionState gives it.
        case -1:
            return state.identityMatrix ? identity : texture;
        case kTexGenSphereMap:
        {
            // Turns a view-space normal into coordinates from 0 to 1: components of -1, 0 and 1
            // become 0, 0.5 and 1. Dividing by the column length removes the object's scale: at
            // scale 2, f is 0.25 and a component of 2 still lands on 1. One column is measured, so
            // the scale is taken as uniform.
            const float f = 0.5f / ColumnLength(worldView, 0);
            Matrix4x4f bias;
            bias.SetIdentity();
            bias[0] = f;
            bias[5] = f;
            bias[10] = 0.0f;
            bias[12] = 0.5f;
            bias[13] = 0.5f;
            Matrix4x4f rotation = worldView;
            ClearTranslation(rotation);
            return Multiply(texture, Multiply(bias, rotation));
        }
        case kTexGenEyeLinear:
            return Multiply(texture, worldView);
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
        {
            Matrix4x4f result = worldView;
            // Only the world matrix is measured, so the view is taken to be free of scale.
            // Clearing the translation leaves a pure direction for the cube lookup, and the unit's
            // own matrix is not applied in these modes.
            const float scale = 1.0f / ColumnLength(m_WorldMatrix, 0);
            ScaleUpper3x3(result, scale);
            ClearTranslation(result);
            return result;
        }
        default:
            ErrorString(FormatString("Unknown TexGen mode %d", state.texGen));
            return identity;
    }
}
