/*
 * Draws the particles of a system, together with those of its child systems that have no renderer,
 * as quads or mesh copies. Render and RenderMultiple wait for the threaded update, count the
 * particles and hand each system to RenderInternal, which gathers and sorts them, lets the modules
 * fill the colour, size and frame arrays, and then builds the geometry. Quads are built in view
 * space, so the device's view matrix is identity while they are drawn and is put back afterwards.
 * Mesh mode draws from the packed list that UpdateCachedMeshes prepares. The working arrays belong
 * to the renderer and are reused between draws.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStripper.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"

IMPLEMENT_CLASS(ParticleSystemRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

namespace
{
// The tangent channel carries no tangent here: it holds the texture coordinates of the next
// animation frame and the blend factor.
constexpr UInt32 kQuadChannels =
    kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsColor | kShaderChannelsTexCoord0 | kShaderChannelsTangent;

// A vector of length 1e-5 or less gives zero instead of a division by almost nothing, so callers
// must accept a zero result.
Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length <= 1e-5f ? Vector3f(0, 0, 0) : v / length;
}

ParticleSystem* SystemOf(GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// The system, then depth first its renderer-less child systems (parents before children); a
// child without a system, or with a renderer of its own, ends its subtree. An explicit stack:
// hierarchies come from content.
void ForEachDrawnSystem(ParticleSystem& root, const std::function<void(ParticleSystem&)>& visit)
{
    std::vector<ParticleSystem*> stack{&root};
    while (!stack.empty())
    {
        ParticleSystem* system = stack.back();
        stack.pop_back();
        visit(*system);
        Transform* transform = system->GetGameObject().GetTransformPtr();
        if (transform == nullptr)
            continue;
        // Pushed last to first, so the first child is popped first: for children A, B, C the stack
        // receives C, B, A and A is visited next, followed by its own subtree.
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
        {
            GameObject* child = transform->GetChild(i).GetGameObjectPtr();
            ParticleSystem* childSystem = SystemOf(child);
            if (childSystem != nullptr && child->QueryComponent<ParticleSystemRenderer>() == nullptr)
                stack.push_back(childSystem);
        }
    }
}

// Reorders particles (and the render arrays) by the sort mode's keys, ascending.
void SortParticles(const Matrix4x4f& matrix, ParticleSystemParticles& ps, int mode, ParticleRenderArrays* arrays)
{
    const int n = ps.GetCount();
    std::vector<std::pair<int, int>> keys(n);
    for (int i = 0; i < n; ++i)
    {
        float key;
        // Mode 1 sorts by view depth. The camera looks down negative z, so ascending keys put the
        // farthest first: z -10 gives -400000 and comes before z -2 with -80000. The matrix's
        // translation is left out because it shifts all keys by the same amount. Mode 2 puts the
        // smallest startLifetime minus lifetime first, and the remaining modes the largest.
        if (mode == 1)
        {
            const Vector3f& p = ps.position[i];
            const float* m = matrix.GetPtr(); // column major: row 2 is m[2], m[6], m[10]
            key = 40000.0f * (m[2] * p.x + m[6] * p.y + m[10] * p.z);
        }
        else
            key = (mode == 2 ? 40000.0f : -40000.0f) * (ps.startLifetime[i] - ps.lifetime[i]);
        // The factor of 40000 keeps fractions through the conversion to int: differences below
        // 1/40000 can end as equal keys, and std::sort leaves equal keys in no particular order.
        keys[i] = {i, SaturatingFloatToInt(key)};
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // destination[original index] = sorted position
    std::vector<int> destination(n);
    for (int k = 0; k < n; ++k)
        destination[keys[k].first] = k;
    // Applies the permutation in place by following its cycles; each swap puts one particle in its
    // final slot. With destination {1, 2, 0}, slot 0 swaps with 1, giving {2, 1, 0}, then with 2,
    // giving {0, 1, 2}, and the order is then 2, 0, 1.
    for (int i = 0; i < n; ++i)
    {
        while (destination[i] != i)
        {
            // Held in a local because the next swap changes destination[i], while the swaps after
            // it still need the old value.
            const int d = destination[i];
            std::swap(destination[i], destination[d]);
            ps.SwapParticles(i, d);
            // Given only when the modules have already filled the arrays; the values must then
            // travel with their particles. The frame array stays empty without texture animation.
            if (arrays != nullptr)
            {
                std::swap(arrays->color[i], arrays->color[d]);
                std::swap(arrays->size[i], arrays->size[d]);
                if (!arrays->frame.empty())
                    std::swap(arrays->frame[i], arrays->frame[d]);
            }
        }
    }
}

// The first count particles of system.
void CopyParticlesToWorld(const ParticleSystem& system, ParticleSystemParticles& out, int offset, int count)
{
    // The slots from offset to offset + count must exist in out. Emission accumulators are not
    // copied, since the combined set serves drawing only.
    const ParticleSystemParticles& ps = system.GetParticles();
    Matrix4x4f toWorld;
    toWorld.SetIdentity();
    // A system that does not move with its transform already holds world positions and keeps the
    // identity. Otherwise position and rotation apply, without scale.
    if (system.GetSettings().moveWithTransform)
        if (Transform* transform = system.GetGameObject().GetTransformPtr())
            toWorld.SetTR(transform->GetPosition(), transform->GetRotation());
    for (int j = 0; j < count; ++j)
    {
        const int i = offset + j;
        out.position[i] = toWorld.MultiplyPoint3(ps.position[j]);
        out.velocity[i] = toWorld.MultiplyVector3(ps.velocity[j]);
        out.animatedVelocity[i] = toWorld.MultiplyVector3(ps.animatedVelocity[j]);
        out.rotation[i] = ps.rotation[j];
        if (out.usesRotationalSpeed)
            out.angularVelocity[i] = ps.usesRotationalSpeed ? ps.angularVelocity[j] : 0.0f;
        // Particles of a system that keeps no axes turn about +Z here, unlike the +Y that Resize
        // gives to new slots.
        if (out.usesAxisOfRotation)
            out.axisOfRotation[i] = ps.usesAxisOfRotation ? toWorld.MultiplyVector3(ps.axisOfRotation[j]) : Vector3f(0, 0, 1);
        out.size[i] = ps.size[j];
        out.color[i] = ps.color[j];
        out.randomSeed[i] = ps.randomSeed[j];
        out.lifetime[i] = ps.lifetime[j];
        out.startLifetime[i] = ps.startLifetime[j];
    }
}
}

// --- quad geometry ---

namespace
{
// A particle's four vertices, 208 bytes: thirteen 16-byte blocks.
struct alignas(16) QuadVertices
{
    // Four vertices of 13 floats, 52 bytes each. The struct's 16-byte alignment is what permits
    // the aligned loads in WriteQuad.
    ParticleQuadVertex vertices[4];
};
static_assert(sizeof(QuadVertices) == 208, "a quad is thirteen 16-byte blocks");

// The quads are written once and read only by the device: written past the caches where the
// target allows, they cost their bytes once instead of a read and a write.
bool CanStream(const ParticleQuadVertex* out)
{
#if defined(__SSE2__)
    // Streaming stores need a 16-byte aligned address. A quad is 208 bytes, a multiple of 16, so
    // testing the first address settles it for all the quads that follow.
    return reinterpret_cast<uintptr_t>(out) % 16 == 0;
#else
    (void)out;
    return false;
#endif
}

// The stream argument must come from CanStream for this same run of quads, and EndStreaming has to
// follow the last one.
void WriteQuad(ParticleQuadVertex* out, const QuadVertices& quad, bool stream)
{
#if defined(__SSE2__)
    if (stream)
    {
        const __m128i* from = reinterpret_cast<const __m128i*>(&quad);
        __m128i* to = reinterpret_cast<__m128i*>(out);
        for (int block = 0; block < 13; ++block)
            _mm_stream_si128(to + block, _mm_load_si128(from + block));
        return;
    }
#endif
    (void)stream;
    std::memcpy(static_cast<void*>(out), &quad, sizeof(quad));
}

void EndStreaming(bool stream)
{
#if defined(__SSE2__)
    // Streamed stores are weakly ordered. The fence makes them visible before any later store, and
    // one after the last quad is enough.
    if (stream)
        _mm_sfence();
#endif
    (void)stream;
}

#if defined(__SSE2__)
// v moved up by lanes, zeros below.
template <int Lanes>
__m128 ShiftUp(__m128 v)
{
    // The shift counts bytes, hence four per lane: ShiftUp<1> turns a, b, c, d into 0, a, b, c.
    return _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), Lanes * 4));
}

// The choice is made at compile time, so the loop over the particles carries no branch for it. The
// streaming form faults on an address that is not 16-byte aligned.
template <bool Stream>
void Put(float* to, __m128 block)
{
    if constexpr (Stream)
        _mm_stream_ps(to, block);
    else
        _mm_storeu_ps(to, block);
}

// The common case on its own, the same values as the general loop: camera-facing quads of the
// whole texture. The context is read into registers once (the quads' stores could alias it) and
// each quad's thirteen 16-byte blocks are put together in registers, not on the stack; every
// lane takes the general loop's operations or exact equivalents, so the bits are the same.
template <bool Stream>
void WholeTextureBillboards(const ParticleQuadContext& context, const ParticleSystemParticles& ps,
                            const ParticleRenderArrays& arrays, ParticleQuadVertex* out, int first, int count)
{
    // The matrices are column major, so each group of four floats loaded below is one column, and
    // a transform is a sum of columns scaled by the vector's components.
    const float* mv = context.modelView.GetPtr();
    const float* vi = context.viewInverse.GetPtr();
    const __m128 mv0 = _mm_loadu_ps(mv), mv1 = _mm_loadu_ps(mv + 4), mv2 = _mm_loadu_ps(mv + 8);
    const __m128 mv3 = _mm_loadu_ps(mv + 12);
    const __m128 vi0 = _mm_loadu_ps(vi), vi1 = _mm_loadu_ps(vi + 4);
    // The third column meets the directions' zero z.
    const __m128 vi2z = _mm_mul_ps(_mm_loadu_ps(vi + 8), _mm_setzero_ps());
    const __m128 base = _mm_setr_ps(context.baseNormal.x, context.baseNormal.y, context.baseNormal.z, 0);
    const __m128 bend = _mm_set1_ps(context.normalBend);
    const float sizeFactor = context.sizeFactor, sizeOffset = context.sizeOffset;
    const __m128 zero = _mm_setzero_ps();
    // The blocks that hold only the corners' texture coordinates and tangents.
    const __m128 block2 = _mm_setr_ps(1, 0, 1, 0), block5 = _mm_set1_ps(1), block8 = _mm_setr_ps(0, 1, 0, 1);
    // The stores may alias anything: the arrays' addresses are read once too.
    const Vector3f* positions = ps.position.data();
    const float* rotations = ps.rotation.data();
    const float* sizes = arrays.size.data();
    const ColorRGBA32* colours = arrays.color.data();
    float* to = reinterpret_cast<float*>(out);
    // The sines and cosines of a run of particles first: a call keeps no vector register, so
    // between calls every constant above would be stored and loaded again.
    constexpr int kRun = 64;
    float sines[kRun], cosines[kRun];
    // One quad is 4 vertices of 13 floats, so the output moves on by 52 floats.
    for (int i = first, end = first + count; i < end; ++i, to += 52)
    {
        // Zero at the start of each run of 64: with first 10, the particles 10 to 73 share one
        // filling of the arrays and 74 starts the next. The last run stops at end.
        const int inRun = (i - first) % kRun;
        if (inRun == 0)
            for (int j = i, last = std::min(i + kRun, end); j < last; ++j)
            {
                sines[j - i] = std::sin(rotations[j]);
                cosines[j - i] = std::cos(rotations[j]);
            }
        const Vector3f& position = positions[i];
        const __m128 p = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(mv0, _mm_set1_ps(position.x)), _mm_mul_ps(mv1, _mm_set1_ps(position.y))),
                       _mm_mul_ps(mv2, _mm_set1_ps(position.z))),
            mv3);
        // View-space z, moved from lane 2 down to lane 0. The size cap depends on it.
        const float pz = _mm_cvtss_f32(_mm_movehl_ps(p, p));
        const __m128 h = _mm_set1_ps(std::min(sizes[i], pz * sizeFactor + sizeOffset) * 0.5f);
        // The colour's bits are moved, not converted to a number. The upper three lanes are zero,
        // and the blocks below use one of them as a texture coordinate.
        const __m128 colour = _mm_castsi128_ps(_mm_cvtsi32_si128(int(colours[i].GetUInt32())));
        const float s = sines[inRun], c = cosines[inRun];
        // The general loop's corner directions. At rotation 0 they are (-1, 1) and (1, 1), the top
        // left and top right corners; the bottom two are their negations.
        const float d0x = s - c, d0y = s + c, d1x = s + c, d1y = c - s;
        const __m128 d0 = _mm_setr_ps(d0x, d0y, 0, 0), d1 = _mm_setr_ps(d1x, d1y, 0, 0);
        // p + -d * h is p - d * h: negation is exact.
        const __m128 d0h = _mm_mul_ps(d0, h), d1h = _mm_mul_ps(d1, h);
        const __m128 p0 = _mm_add_ps(p, d0h), p1 = _mm_add_ps(p, d1h);
        const __m128 p2 = _mm_sub_ps(p, d0h), p3 = _mm_sub_ps(p, d1h);
        const __m128 bend0 = _mm_mul_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(vi0, _mm_set1_ps(d0x)), _mm_mul_ps(vi1, _mm_set1_ps(d0y))), vi2z), bend);
        const __m128 bend1 = _mm_mul_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(vi0, _mm_set1_ps(d1x)), _mm_mul_ps(vi1, _mm_set1_ps(d1y))), vi2z), bend);
        const __m128 n0 = _mm_add_ps(base, bend0), n1 = _mm_add_ps(base, bend1);
        const __m128 n2 = _mm_sub_ps(base, bend0), n3 = _mm_sub_ps(base, bend1);

        // Vertex k is p, n, colour, u, v, tangent: 13 floats, so the quad's blocks straddle them.
        const __m128 z0 = _mm_shuffle_ps(p0, n0, _MM_SHUFFLE(0, 0, 2, 2));
        // z0 is p0.z, p0.z, n0.x, n0.x. Taking lanes 0 and 1 of p0 and lanes 0 and 2 of z0 gives
        // p0.x, p0.y, p0.z, n0.x.
        Put<Stream>(to + 0, _mm_shuffle_ps(p0, z0, _MM_SHUFFLE(2, 0, 1, 0)));  // p0, n0.x
        // Lane 1 of colour is zero and becomes the u of the first vertex.
        Put<Stream>(to + 4, _mm_shuffle_ps(n0, colour, _MM_SHUFFLE(1, 0, 2, 1)));  // n0.yz, colour, u 0
        Put<Stream>(to + 8, block2);  // v 1, tangent 0 1 0
        Put<Stream>(to + 12, ShiftUp<1>(p1));  // tangent 0, p1
        const __m128 z1 = _mm_shuffle_ps(n1, colour, _MM_SHUFFLE(0, 0, 2, 2));
        Put<Stream>(to + 16, _mm_shuffle_ps(n1, z1, _MM_SHUFFLE(2, 0, 1, 0)));  // n1, colour
        Put<Stream>(to + 20, block5);  // u v 1 1, tangent 1 1
        Put<Stream>(to + 24, ShiftUp<2>(p2));  // tangent 0 0, p2.xy
        // The shift leaves lane 0 of n2 free, and the move puts p2.z into it.
        Put<Stream>(to + 28, _mm_move_ss(ShiftUp<1>(n2), _mm_movehl_ps(p2, p2)));  // p2.z, n2
        Put<Stream>(to + 32, _mm_move_ss(block8, colour));  // colour, u v 1 0, tangent 1
        Put<Stream>(to + 36, ShiftUp<3>(p3));  // tangent 0 0 0, p3.x
        Put<Stream>(to + 40, _mm_shuffle_ps(p3, n3, _MM_SHUFFLE(1, 0, 2, 1)));  // p3.yz, n3.xy
        // n3.z, colour, u v 0 0
        Put<Stream>(to + 44, _mm_or_ps(_mm_move_ss(zero, _mm_movehl_ps(n3, n3)), ShiftUp<1>(colour)));
        Put<Stream>(to + 48, zero);  // tangent 0 0 0 0
    }
    EndStreaming(Stream);
}

void GenerateWholeTextureBillboards(const ParticleQuadContext& context, const ParticleSystemParticles& ps,
                                    const ParticleRenderArrays& arrays, ParticleQuadVertex* out, int first, int count)
{
    // Decided once for the whole run, so the loop exists in two versions. Both write the same
    // bytes and differ only in the kind of store.
    if (CanStream(out))
        WholeTextureBillboards<true>(context, ps, arrays, out, first, count);
    else
        WholeTextureBillboards<false>(context, ps, arrays, out, first, count);
}
#endif
}

// Reads mode, view and viewInverse, which must be set before the call.
void ParticleQuadContext::PrepareAxes(float normalDirection)
{
    if (mode == kParticleVerticalBillboard)
    {
        // Keeps the quads upright in the world however the camera pitches: w has no y component,
        // and axis2 is the world's up direction seen in view space.
        const Vector3f z = view.MultiplyVector3(Vector3f(0, 0, 1));
        const Vector3f w = Normalized(Vector3f(z.z, 0, -z.x));
        axis1 = view.MultiplyVector3(w);
        axis2 = view.MultiplyVector3(Vector3f(0, 1, 0));
    }
    else
    {
        // The world's -X and +Z in view space, which lays the quads flat on the ground plane.
        // Billboards and stretched quads come through here too, but their corners do not use the
        // axes.
        axis1 = view.MultiplyVector3(Vector3f(-1, 0, 0));
        axis2 = view.MultiplyVector3(Vector3f(0, 0, 1));
    }
    // Turns 0 to 1 into 0 to 90 degrees. At 1 the sine is 1 and the cosine practically 0, so all
    // four normals follow baseNormal; at 0 they point outwards along the corner directions; at 0.5
    // both parts weigh about 0.707.
    const float a = normalDirection * 90.0f * 0.0174532924f;
    // A billboard's corner directions (s - c, s + c) have length square root of 2, and the factor
    // brings them back to length 1. The other modes work with unit directions.
    normalBend = std::cos(a) * (mode == kParticleBillboard ? 0.70710677f : 1.0f);
    if (mode == kParticleHorizontalBillboard || mode == kParticleVerticalBillboard)
        baseNormal = Normalized(Cross(axis1, axis2)) * std::sin(a);
    else
        baseNormal = viewInverse.MultiplyVector3(Vector3f(0, 0, 1)) * std::sin(a);
}

// The particle at index first goes to out[0], so a caller drawing in chunks passes each chunk's
// own start. The output must have room for 4 * count vertices.
void GenerateParticleQuads(const ParticleQuadContext& context, const ParticleSystemParticles& ps,
                           const ParticleRenderArrays& arrays, ParticleQuadVertex* out, int first, int count)
{
    // Mesh mode falls outside this range and writes nothing.
    if (context.mode < kParticleBillboard || context.mode > kParticleVerticalBillboard)
        return;
    const bool frames = context.hasFrames && !arrays.frame.empty();
#if defined(__SSE2__)
    // Must stay limited to billboards without frames: the shortcut has the whole texture's
    // coordinates and a blend of 0 built into its constant blocks.
    if (context.mode == kParticleBillboard && !frames)
        return GenerateWholeTextureBillboards(context, ps, arrays, out, first, count);
#endif
    // Both tile counts must be at least 1, since they are divisors here and in tileCorners.
    const float tiles = float(context.tilesX) * float(context.tilesY);
    const float invX = 1.0f / float(context.tilesX), invY = 1.0f / float(context.tilesY);
    static const float kWholeTexture[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const bool stream = CanStream(out);
    QuadVertices quad;
    for (int i = first; i < first + count; ++i, out += 4)
    {
        const Vector3f p = context.modelView.MultiplyPoint3(ps.position[i]);
        // The second term is the largest size allowed at this depth. p.z is negative in front of
        // the camera and so is sizeFactor in perspective, which makes the product positive; an
        // orthographic camera leaves only the offset.
        const float size = std::min(arrays.size[i], p.z * context.sizeFactor + context.sizeOffset);
        const float h = size * 0.5f;
        const UInt32 colour = arrays.color[i].GetUInt32();

        const float(*uv)[2] = kWholeTexture;
        const float(*second)[2] = kWholeTexture;
        float frameUV[4][2], frameSecond[4][2];
        float blend = 0.0f;
        if (frames)
        {
            // With 4 by 2 tiles and a frame value of 0.4, F is 3.2: tile 3 is shown, tile 4 is the
            // next one, and blend is 0.2.
            const float F = arrays.frame[i] * tiles;
            const int j = SaturatingFloatToInt(F);
            blend = F - float(j);
            auto tileCorners = [&](int index, float corners[4][2]) {
                const int row = index / context.tilesX;
                const int col = index - row * context.tilesX;
                const float left = float(col) * invX, right = left + invX;
                // Tiles count from the top row while v grows upwards. With 4 by 2 tiles, tile 3 is
                // row 0, column 3 and covers u 0.75 to 1 and v 0.5 to 1; tile 4 starts row 1 with
                // u 0 to 0.25 and v 0 to 0.5.
                const float bottom = (1.0f - invY) - float(row) * invY, top = bottom + invY;
                const float values[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
                for (int k = 0; k < 4; ++k)
                {
                    corners[k][0] = values[k][0];
                    corners[k][1] = values[k][1];
                }
            };
            tileCorners(j, frameUV);
            // Adding one to the largest int would overflow, so at that value the tile serves as
            // its own successor.
            tileCorners(j == std::numeric_limits<int>::max() ? j : j + 1, frameSecond);
            uv = frameUV;
            second = frameSecond;
        }

        // The third and fourth corners lie opposite the first two in every mode: their
        // directions are the negations, and so are the normals' direction terms.
        Vector3f corners[4], directions[2];
        if (context.mode == kParticleBillboard)
        {
            const float s = std::sin(ps.rotation[i]), c = std::cos(ps.rotation[i]);
            // These directions have length square root of 2, so size is the length of a side: size
            // 2 at rotation 0 puts the corners at plus and minus 1 around p.
            directions[0] = Vector3f(s - c, s + c, 0);
            directions[1] = Vector3f(s + c, c - s, 0);
            corners[0] = p + directions[0] * h;
            corners[1] = p + directions[1] * h;
            corners[2] = p + -directions[0] * h;
            corners[3] = p + -directions[1] * h;
        }
        else if (context.mode == kParticleStretch)
        {
            // The motion is taken in view space, where the corners are built. Part of the camera's
            // velocity is subtracted, so its movement can stretch the quads as well.
            const Vector3f v = context.modelView.MultiplyVector3(ps.velocity[i] + ps.animatedVelocity[i]);
            const Vector3f s = v - context.cameraVelocity * context.cameraVelocityScale;
            const float squared = s.x * s.x + s.y * s.y + s.z * s.z;
            Vector3f tail = p;
            float sideX = 1.0f, sideY = 0.0f;
            // Below this speed there is no usable direction: the tail stays on p, the side keeps
            // its default, and the quad has no length.
            if (squared > 1e-5f)
            {
                const float length = std::sqrt(squared);
                // The trail's length comes to velocityScale * speed + lengthScale * size. With
                // speed 4, scales 0.5 and 2 and size 1, scale is 0.5 + 0.5 = 1 and the tail lies 4
                // units behind. The size here is the uncapped one; the cap narrows only the width.
                const float scale = context.velocityScale + context.lengthScale * arrays.size[i] / length;
                tail = p - s * scale;
                // The x and y of tail cross p, which is perpendicular to both the trail and the
                // line of sight, so the quad turns its width to the viewer. Motion straight along
                // the line of sight gives zero, and the side becomes zero instead of a division by
                // zero.
                const float x = p.z * tail.y - p.y * tail.z;
                const float y = p.x * tail.z - p.z * tail.x;
                const float sideLength = std::sqrt(x * x + y * y);
                sideX = sideLength > 0.0f ? x / sideLength : 0.0f;
                sideY = sideLength > 0.0f ? y / sideLength : 0.0f;
            }
            const Vector3f side(sideX, sideY, 0);
            corners[0] = p + side * h;
            corners[1] = tail + side * h;
            corners[2] = tail - side * h;
            corners[3] = p - side * h;
            // Both ends of the trail share one side direction, which is why bend1 below can reuse
            // bend0.
            directions[0] = directions[1] = side;
        }
        else
        {
            // The added eighth of a turn points the directions at the corners, so an unrotated
            // quad has its edges along the axes. With unit axes the corners lie h from the centre:
            // size is the diagonal here, not the side.
            const float r = ps.rotation[i] + 0.785398185f;
            const float s = std::sin(r), c = std::cos(r);
            directions[0] = context.axis1 * c + context.axis2 * s;
            directions[1] = context.axis2 * c - context.axis1 * s;
            corners[0] = p + directions[0] * h;
            corners[1] = p + directions[1] * h;
            corners[2] = p + -directions[0] * h;
            corners[3] = p + -directions[1] * h;
        }
        // The directions are in view space, and the inverse view takes them to world space for the
        // normals.
        const Vector3f bend0 = context.viewInverse.MultiplyVector3(directions[0]) * context.normalBend;
        const Vector3f bend1 = context.mode == kParticleStretch
                                   ? bend0
                                   : context.viewInverse.MultiplyVector3(directions[1]) * context.normalBend;
        const Vector3f normals[4] = {context.baseNormal + bend0, context.baseNormal + bend1,
                                     context.baseNormal - bend0, context.baseNormal - bend1};
        for (int k = 0; k < 4; ++k)
        {
            ParticleQuadVertex& vertex = quad.vertices[k];
            vertex.position = corners[k];
            vertex.normal = normals[k];
            vertex.color = colour;
            vertex.u = uv[k][0];
            vertex.v = uv[k][1];
            vertex.tangent[0] = second[k][0];
            vertex.tangent[1] = second[k][1];
            // Without frames, blend is 0 and both coordinate sets cover the whole texture.
            vertex.tangent[2] = blend;
            vertex.tangent[3] = 0.0f;
        }
        // Built on the stack first and then copied in one go, so the output is only ever written,
        // never read back.
        WriteQuad(out, quad, stream);
    }
    EndStreaming(stream);
}

// --- the component ---

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode)
{
    // Stays hidden until UpdateRenderer finds a particle system on the same object.
    SetVisible(false);
}

// Kept between draws for its capacity. The contents do not carry over: RenderInternal empties the
// arrays before using them.
struct ParticleSystemRenderer::Scratch
{
    ParticleRenderArrays arrays;
    ParticleSystemParticles combined;
};

// Defined after Scratch because deleting the scratch data needs the complete type.
ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMeshes();
}

void ParticleSystemRenderer::UpdateCachedMeshes()
{
    // The usable meshes are packed to the front: with slot 0 empty and meshes in slots 1 and 3,
    // they end up at 0 and 1. The packed position never passes slot, so clearing
    // m_CachedMeshes[slot] cannot wipe an entry stored earlier in the loop.
    int cached = 0;
    for (int slot = 0; slot < 4; ++slot)
    {
        m_CachedMeshes[slot] = PPtr<Mesh>();
        Mesh* mesh = m_Mesh[slot].Get();
        if (mesh == nullptr)
            continue;
        // Only meshes with exactly one submesh are usable; the others are left out of the packed
        // list.
        if (mesh->GetSubMeshCount() != 1)
        {
            m_CachedIndices[slot].clear();
            continue;
        }
        std::vector<UInt16>& indices = m_CachedIndices[cached];
        indices.clear();
        const SubMesh& submesh = mesh->GetSubMesh(0);
        const UInt16* stored = mesh->GetSubMeshIndices(0);
        const int count = stored != nullptr ? int(submesh.indexCount) : 0;
        // Strips are unrolled so that the cached indices are always a plain triangle list. A mesh
        // of another topology is still cached, with no indices.
        if (submesh.topology == kPrimitiveTriangles)
            indices.assign(stored, stored + count);
        else if (submesh.topology == kPrimitiveTriangleStrip)
        {
            // Destripify writes straight into this buffer, so it is sized first: three indices for
            // each triangle counted in the strip.
            indices.resize(size_t(3 * CountTrianglesInStrip(stored, count)));
            Destripify(stored, count, indices.data());
        }
        m_CachedMeshes[cached++] = PPtr<Mesh>(mesh);
    }
}

Mesh* ParticleSystemRenderer::GetCachedMesh(int k) const
{
    return m_CachedMeshes[k].Get();
}

void ParticleSystemRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_RenderMode = 0;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_SortMode = 0;
    // Clears the assigned meshes only; the packed copies follow when UpdateCachedMeshes runs.
    for (PPtr<Mesh>& mesh : m_Mesh)
        mesh = PPtr<Mesh>();
    m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN becomes 0 as well as negative values.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    m_NormalDirection = m_NormalDirection < 0.0f ? 0.0f : std::min(m_NormalDirection, 1.0f);
    // NaN fails the comparison above and comes through std::min unchanged. It is the one value not
    // equal to itself, which this test picks out.
    if (!(m_NormalDirection == m_NormalDirection))
        m_NormalDirection = 0.0f;
}

void ParticleSystemRenderer::UpdateRenderer()
{
    // Without a system there is nothing to follow, so the renderer leaves the update list;
    // SetLocalAABB puts it back.
    if (SystemOf(GetGameObjectPtr()) != nullptr)
    {
        SetVisible(true);
        BoundsChanged();
    }
    else
        SetUpdateListed(false);
    Renderer::UpdateRenderer();
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_TransformInfo.localAABB = m_LocalAABB;
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // The quads are built in view space from world positions: the renderer draws with an
    // identity world matrix, and its world bounds follow the transform without scale.
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix.SetIdentity();
    info.transformType = 0;
    info.invScale = 1.0f;
    info.localAABB = m_LocalAABB;
    const Transform& transform = GetTransformForRendering();
    info.worldAABB = TransformAABBByPositionRotation(m_LocalAABB, transform.GetPosition(), transform.GetRotation());
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& box)
{
    // The box is in the space of this object's position and rotation, without scale.
    // UpdateTransformInfo turns it into the world box.
    m_LocalAABB = box;
    BoundsChanged();
    SetUpdateListed(true);
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    // Only the system on this object is told; child systems drawn by this renderer get no call
    // from here.
    if (ParticleSystem* system = SystemOf(GetGameObjectPtr()))
        system->OnBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (ParticleSystem* system = SystemOf(GetGameObjectPtr()))
        system->OnBecameInvisible();
}

int ParticleSystemRenderer::CountParticlesRecursive(ParticleSystem& system, bool)
{
    int total = 0;
    // Uses the same walk as RenderInternal, so the total matches the particles gathered there.
    ForEachDrawnSystem(system, [&](ParticleSystem& s) { total += s.GetParticleCount(); });
    return total;
}

void ParticleSystemRenderer::KeepAxesOfRotation(ParticleSystem& system)
{
    ForEachDrawnSystem(system, [](ParticleSystem& s) { s.GetParticlesForEditing().UseAxisOfRotation(); });
}

void ParticleSystemRenderer::UpdateBoundsFromSystem(ParticleSystem& root)
{
    const Transform& transform = GetTransformForRendering();
    const Vector3f position = transform.GetPosition();
    const Quaternionf rotation = transform.GetRotation();
    bool first = true;
    Vector3f lo(0, 0, 0), hi(0, 0, 0);
    ForEachDrawnSystem(root, [&](ParticleSystem& system) {
        const ParticleSystemState& state = system.GetState();
        // Stored minimum and maximum become centre and half size: -1 and 3 give centre 1 and
        // extent 2.
        AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
        // World-space boxes are brought into this renderer's space. The root's own local-space box
        // is there already and passes unchanged.
        if (!system.GetSettings().moveWithTransform)
            box = InverseTransformAABBByPositionRotation(box, position, rotation);
        else if (&system != &root)
        {
            // A local-space child's box: through its own transform to world, then into ours.
            if (Transform* own = system.GetGameObject().GetTransformPtr())
                box = InverseTransformAABBByPositionRotation(
                    TransformAABBByPositionRotation(box, own->GetPosition(), own->GetRotation()), position, rotation);
        }
        const Vector3f a = box.GetMin(), b = box.GetMax();
        // The first box replaces the zero start values; merging with them would pull the origin
        // into the bounds.
        if (first)
        {
            lo = a;
            hi = b;
            first = false;
            return;
        }
        for (int k = 0; k < 3; ++k)
        {
            lo[k] = std::min({lo[k], a[k], b[k]});
            hi[k] = std::max({hi[k], a[k], b[k]});
        }
    });
    SetLocalAABB(AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f));
}

// Pass local as true only when the particles are still in the system's own space. A combined set
// has been moved to world space and needs the plain view matrix.
void ParticleSystemRenderer::PrepareContext(ParticleSystem& system, ParticleQuadContext& context, bool local) const
{
    GfxDevice& device = GetGfxDevice();
    // The view comes from the device, so this has to run while the real view matrix is set, not
    // the identity used for drawing quads.
    std::memcpy(context.view.GetPtr(), device.GetViewMatrix(), sizeof(float) * 16);
    InvertMatrix4x4Affine(context.view, context.viewInverse);
    Matrix4x4f L;
    L.SetIdentity();
    if (local)
        if (Transform* transform = system.GetGameObject().GetTransformPtr())
            L.SetTR(transform->GetPosition(), transform->GetRotation());
    MultiplyMatrices3x4(context.view, L, context.modelView);
    context.mode = m_RenderMode;
    context.velocityScale = m_VelocityScale;
    context.lengthScale = m_LengthScale;
    context.cameraVelocityScale = m_CameraVelocityScale;
    RenderManager* manager = GetRenderManagerPtr();
    if (Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
    {
        // Through the camera's own projection, which a script may have replaced.
        const float width = camera->GetFarPlaneWorldWidth();
        if (camera->GetOrthographic())
        {
            // The visible width is the same at every depth, so the cap is a constant.
            context.sizeFactor = 0.0f;
            context.sizeOffset = width * m_MaxParticleSize;
        }
        else
        {
            // The cap grows in proportion to depth. With a far width of 200, a maximum of 0.5 and
            // a far distance of 100 the factor is -1: at z -10 a particle may be 10 across, half
            // of the 20 visible there.
            context.sizeFactor = -(width * m_MaxParticleSize) / camera->GetFar();
            context.sizeOffset = 0.0f;
        }
        context.cameraVelocity = context.view.MultiplyVector3(camera->GetVelocity());
    }
    system.GetTextureSheetTiles(context.tilesX, context.tilesY);
    // Comes last because it needs the mode and both view matrices filled in above.
    context.PrepareAxes(m_NormalDirection);
}

// A total above the system's own count means that child systems contribute. With a target the
// quads are only written there and the caller draws them; without one they are drawn here.
void ParticleSystemRenderer::RenderInternal(ParticleSystem& system, const ChannelAssigns& channels, ParticleQuadVertex* target,
                                            int total)
{
    if (!m_Scratch)
        m_Scratch = std::make_unique<Scratch>();
    ParticleSystemParticles& combined = m_Scratch->combined;
    ParticleRenderArrays& arrays = m_Scratch->arrays;
    // Emptied first so every element starts zero, as in fresh arrays; the capacity stays.
    arrays.color.clear();
    arrays.size.clear();
    arrays.frame.clear();
    ParticleSystemParticles* ps = &system.GetParticlesForEditing();
    int n = ps->GetCount();
    // With 30 particles of its own and a total of 50, everything goes through the combined copy.
    // If the children are empty the system's own arrays are used directly, without copying.
    const bool combine = n < total;
    if (combine)
    {
        combined.Clear();
        // Mesh particles turn about their own axes: the combined copy must carry them.
        if (m_RenderMode == kParticleMesh)
            combined.UseAxisOfRotation();
        combined.Resize(total);
        ps = &combined;
        n = total;
    }
    if (n == 0)
        return;
    ParticleQuadContext context;
    PrepareContext(system, context, !combine && system.GetSettings().moveWithTransform);
    arrays.color.resize(n);
    arrays.size.resize(n);
    if (!combine)
    {
        if (system.uv.enabled)
            arrays.frame.resize(n, 0.0f);
        // Sorts the system's own particles in place. The colours and sizes are computed
        // afterwards, in the new order, so no arrays need to move along.
        if (m_SortMode != 0)
            SortParticles(context.modelView, *ps, m_SortMode, nullptr);
        system.UpdateModulesNonIncremental(*ps, arrays, 0, n);
    }
    else
    {
        int offset = 0;
        // The parent's texture animation alone decides whether frames exist for the whole combined
        // set, just as its tile counts are used for all of it.
        if (system.uv.enabled)
            arrays.frame.resize(n, 0.0f);
        ForEachDrawnSystem(system, [&](ParticleSystem& s) {
            // Limits each system to the room left, so a count that differs from the total cannot
            // write past the arrays.
            const int count = std::min(s.GetParticleCount(), n - offset);
            if (count <= 0)
                return;
            CopyParticlesToWorld(s, combined, offset, count);
            // The modules get a begin and an end index, not a count, and each system handles only
            // its own stretch.
            s.UpdateModulesNonIncremental(combined, arrays, offset, offset + count);
            offset += count;
        });
        // Has to wait until all modules are done, since they rely on each system's particles lying
        // together. The computed arrays are therefore swapped along. Positions are in world space
        // here, hence the plain view matrix.
        if (m_SortMode != 0)
            SortParticles(context.view, combined, m_SortMode, &arrays);
    }
    context.hasFrames = !arrays.frame.empty();

    if (m_RenderMode == kParticleMesh)
    {
        // Built in simulation space and drawn with its local-to-world matrix.
        Matrix4x4f localToWorld;
        // The inverse view cancels the view part of modelView and leaves the local-to-world
        // matrix, which is identity for world-space particles.
        MultiplyMatrices3x4(context.viewInverse, context.modelView, localToWorld);
        Mesh* meshes[4];
        for (int k = 0; k < 4; ++k)
            meshes[k] = m_CachedMeshes[k].Get();
        DrawMeshParticles(meshes, m_CachedIndices, *ps, arrays, localToWorld, channels);
        return;
    }
    // Writes 4 * n vertices, the room RenderMultiple set aside for this system in its shared
    // chunk.
    if (target != nullptr)
    {
        GenerateParticleQuads(context, *ps, arrays, target, 0, n);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int first = 0; first < n;)
    {
        const int k = std::min(n - first, kMaxParticlesPerChunk);
        void* vertices = nullptr;
        // When no chunk can be had, the remaining particles are not drawn this time.
        if (!vbo->GetChunk(kQuadChannels, k * 4, 0, kDrawQuads, &vertices, nullptr))
            break;
        GenerateParticleQuads(context, *ps, arrays, static_cast<ParticleQuadVertex*>(vertices), first, k);
        vbo->ReleaseChunk(k * 4, 0);
        // The vertices are in view space already, so the view must not be applied again. It is
        // restored after each chunk because later draws read it from the device.
        device.SetViewMatrix(identity.GetPtr());
        vbo->DrawChunk(channels);
        device.SetViewMatrix(context.view.GetPtr());
        first += k;
    }
}

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    // The threaded update may still be changing the particle arrays, so it must finish before they
    // are counted or read.
    ParticleSystem::CompleteThreadedUpdate();
    ParticleSystem* system = SystemOf(GetGameObjectPtr());
    if (system == nullptr)
        return;
    const int n = CountParticlesRecursive(*system);
    if (n == 0)
        return;
    RenderInternal(*system, channels, nullptr, n);
}

void ParticleSystemRenderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    ParticleSystem::CompleteThreadedUpdate();
    struct Item
    {
        ParticleSystemRenderer* renderer;
        ParticleSystem* system;
        int particles;
    };
    std::vector<Item> group;
    int total = 0;
    auto drawGroup = [&]() {
        if (group.empty())
            return;
        // The loop below flushes before a group would pass the limit, so a total above it can only
        // come from a single large system. Such a system is split into chunks by RenderInternal.
        if (total > kMaxParticlesPerChunk || group.size() == 1)
        {
            for (const Item& item : group)
                if (item.particles > 0)
                    item.renderer->RenderInternal(*item.system, channels, nullptr, item.particles);
        }
        else if (total > 0)
        {
            GfxDevice& device = GetGfxDevice();
            DynamicVBO* vbo = device.GetDynamicVBO();
            void* vertices = nullptr;
            // One chunk holds the quads of the whole group, so the group costs a single draw call.
            if (vbo != nullptr && vbo->GetChunk(kQuadChannels, total * 4, 0, kDrawQuads, &vertices, nullptr))
            {
                Matrix4x4f view;
                std::memcpy(view.GetPtr(), device.GetViewMatrix(), sizeof(float) * 16);
                ParticleQuadVertex* at = static_cast<ParticleQuadVertex*>(vertices);
                for (const Item& item : group)
                {
                    if (item.particles == 0)
                        continue;
                    // Each call reads the view matrix from the device, so the switch to identity
                    // has to wait until the last system has been written.
                    item.renderer->RenderInternal(*item.system, channels, at, item.particles);
                    // Four vertices for each particle. This also keeps the next start 16-byte
                    // aligned if the chunk was, so streaming continues to work.
                    at += item.particles * 4;
                }
                vbo->ReleaseChunk(total * 4, 0);
                Matrix4x4f identity;
                identity.SetIdentity();
                device.SetViewMatrix(identity.GetPtr());
                vbo->DrawChunk(channels);
                // A quad counts as two triangles and four vertices: 10 particles add 20 and 40.
                device.AddBatchingStats(total * 2, total * 4, int(group.size()));
                device.SetViewMatrix(view.GetPtr());
            }
        }
        // Both are reset together, since total must always be the sum over the group.
        group.clear();
        total = 0;
    };
    for (int i = 0; i < count; ++i)
    {
        ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(instances[i].renderer);
        ParticleSystem* system = SystemOf(renderer->GetGameObjectPtr());
        const int particles = system != nullptr ? CountParticlesRecursive(*system) : 0;
        // The quads collected so far are drawn first, which keeps the instances in the order they
        // were given.
        if (renderer->m_RenderMode == kParticleMesh)
        {
            // Mesh copies come in batches of their own.
            drawGroup();
            if (particles > 0)
                renderer->RenderInternal(*system, channels, nullptr, particles);
            continue;
        }
        // If the limit were 1000, systems of 600 and 500 would not share a chunk: the first is
        // drawn and the second opens a new group.
        if (!group.empty() && total + particles > kMaxParticlesPerChunk)
            drawGroup();
        if (system == nullptr)
            continue;
        group.push_back({renderer, system, particles});
        total += particles;
    }
    // Draws the last group, which no later instance has flushed.
    drawGroup();
}
