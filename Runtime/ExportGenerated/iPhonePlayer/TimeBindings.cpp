// Internal calls of KorvaEngine.Time and KorvaEngine.Random, and the engine's one
// pseudo-random generator behind the latter.
#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>

#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Xorshift with 128 bits of state. One sequence for the whole engine, main thread only.
class RandomGenerator
{
public:
    // Each construction goes through SetSeed, so no generator can exist with unset state words.
    explicit RandomGenerator(uint32_t seed) { SetSeed(seed); }

    // Spreads one seed over all four state words, each being the previous one times the multiplier
    // plus 1, modulo 2^32. The added 1 matters: Step maps an all-zero state to itself, and here a
    // seed of 0 still gives m_Y = 1, so that state can't arise.
    void SetSeed(uint32_t seed)
    {
        m_X = seed;
        m_Y = 1812433253u * m_X + 1u;
        m_Z = 1812433253u * m_Y + 1u;
        m_W = 1812433253u * m_Z + 1u;
    }
    // Equals the seed only until the next Step, which moves m_Y into m_X.
    uint32_t GetSeed() const { return m_X; }

    // Every draw in this file comes down to calls of this one, so adding, dropping or reordering a
    // call changes all later results for a given seed.
    uint32_t Step()
    {
        // Has to be taken before the shift below overwrites the oldest word.
        const uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        // m_W on the right is still the previous output, which m_Z has just received as well.
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

    // 0 and 1 are both possible: 23 bits times a factor a little above 2^-23.
    float UnitDraw() { return float(Step() & 0x007FFFFFu) * std::bit_cast<float>(0x34000001u); }

    // A draw of 1 gives min, a draw of 0 gives max.
    float Range(float min, float max)
    {
        // Uses exactly one draw. For Range(2, 10) a draw of 0.25 gives 0.25 * 2 + 0.75 * 10 = 8.
        // Bounds in reverse order work too, as this is a plain blend of the two.
        const float t = UnitDraw();
        return t * min + (1.0f - t) * max;
    }

    // min can be returned, max can't, in either direction: RangeInt(3, 7) gives 3 to 6 and
    // RangeInt(7, 3) gives 7 down to 4. The unsigned arithmetic keeps wide spans from overflowing:
    // -2000000000 to 2000000000 is a span of 4000000000, too large for int but not for uint32_t.
    int RangeInt(int min, int max)
    {
        // With bounds 3 and 7 and a Step of 10: 10 % 4 = 2, so the result is 5.
        if (min < max)
            return int(uint32_t(min) + Step() % (uint32_t(max) - uint32_t(min)));
        if (min > max)
            return int(uint32_t(min) - Step() % (uint32_t(min) - uint32_t(max)));
        // Equal bounds would mean a remainder by zero above. No Step is taken, so the sequence
        // stays where it was.
        return min;
    }

private:
    // Oldest word first: Step drops m_X, moves the others down by one and puts its new output in
    // m_W.
    uint32_t m_X;
    uint32_t m_Y;
    uint32_t m_Z;
    uint32_t m_W;
};

constexpr float kTwoPi = 6.2831855f;

// Seeded with the clock's whole seconds during static initialization. Scripts that need a
// repeatable sequence set the seed themselves.
RandomGenerator gRandom(uint32_t(std::time(nullptr)));

// Equal slices of height cut equal areas from a sphere, so an even z and an even angle spread the
// points evenly over the surface. Takes two draws, z first.
Vector3f RandomOnUnitSphere()
{
    const float z = gRandom.Range(-1.0f, 1.0f);
    const float angle = gRandom.Range(0.0f, kTwoPi);
    // Radius of the circle at height z: 0.8 for z = 0.6. Range keeps z within -1 and 1, so the
    // root's argument isn't negative.
    const float radius = std::sqrt(1.0f - z * z);
    return Vector3f(radius * std::cos(angle), radius * std::sin(angle), z);
}

// The quaternion with w >= 0 for the same rotation.
Quaternionf WithNonNegativeW(const Quaternionf& q)
{
    return q.w < 0.0f ? -q : q;
}

[[gnu::hot]] float Time_Get_Custom_PropTime() { return float(GetTimeManager().GetCurTime()); }
float Time_Get_Custom_PropTimeSinceLevelLoad() { return float(GetTimeManager().GetTimeSinceLevelLoad()); }
float Time_Get_Custom_PropDeltaTime() { return GetTimeManager().GetDeltaTime(); }
float Time_Get_Custom_PropFixedTime() { return float(GetTimeManager().GetFixedTime()); }
float Time_Get_Custom_PropFixedDeltaTime() { return GetTimeManager().GetFixedDeltaTime(); }
// The setters pass the script's value on as it is, with no range check at this level.
void Time_Set_Custom_PropFixedDeltaTime(float value) { GetTimeManager().SetFixedDeltaTime(value); }
float Time_Get_Custom_PropMaximumDeltaTime() { return GetTimeManager().GetMaximumDeltaTime(); }
void Time_Set_Custom_PropMaximumDeltaTime(float value) { GetTimeManager().SetMaximumDeltaTime(value); }
float Time_Get_Custom_PropSmoothDeltaTime() { return GetTimeManager().GetSmoothDeltaTime(); }
float Time_Get_Custom_PropTimeScale() { return GetTimeManager().GetTimeScale(); }
void Time_Set_Custom_PropTimeScale(float value) { GetTimeManager().SetTimeScale(value); }
[[gnu::hot]] int Time_Get_Custom_PropFrameCount() { return GetTimeManager().GetFrameCount(); }
int Time_Get_Custom_PropRenderedFrameCount() { return GetTimeManager().GetRenderedFrameCount(); }
float Time_Get_Custom_PropRealtimeSinceStartup() { return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup()); }
int Time_Get_Custom_PropCaptureFramerate() { return GetTimeManager().GetCaptureFramerate(); }
void Time_Set_Custom_PropCaptureFramerate(int value) { GetTimeManager().SetCaptureFramerate(value); }

// The casts here and in the setter keep the bits: a seed of -1 is stored as 4294967295 and reads
// back as -1.
int Random_Get_Custom_PropSeed() { return int(gRandom.GetSeed()); }
void Random_Set_Custom_PropSeed(int seed) { gRandom.SetSeed(uint32_t(seed)); }
float Random_CUSTOM_Range(float min, float max) { return gRandom.Range(min, max); }
int Random_CUSTOM_RandomRangeInt(int min, int max) { return gRandom.RangeInt(min, max); }
float Random_Get_Custom_PropValue() { return gRandom.UnitDraw(); }

// The same draws as that many RandomRangeInt calls, in one call.
void Random_CUSTOM_FillRange(int min, int max, MonoArray* draws)
{
    // Comes before anything that reads the array, whose length is needed next.
    if (draws == nullptr)
        RaiseNullReferenceException("draws");
    const int count = GetManagedArrayLength(draws);
    // The draws go straight into the managed array's storage, so its elements must be 4-byte
    // integers.
    int* values = reinterpret_cast<int*>(mono_array_addr_with_size(draws, sizeof(int), 0));
    // An empty array takes no draws, and neither do equal bounds, which fill it with min.
    for (int i = 0; i < count; ++i)
        values[i] = gRandom.RangeInt(min, max);
}

void Random_CUSTOM_INTERNAL_get_insideUnitSphere(Vector3f* value)
{
    // Direction first, then the distance, three draws in all. The exponent is one third: the
    // volume within a radius grows with its cube, so the cube root keeps points from crowding at
    // the centre. A draw of 0.125 gives a distance of 0.5.
    const Vector3f direction = RandomOnUnitSphere();
    *value = direction * std::pow(gRandom.UnitDraw(), std::bit_cast<float>(0x3EAAAAABu));
}

// The managed Vector2: two floats.
void Random_CUSTOM_GetRandomUnitCircle(float* output)
{
    const float angle = gRandom.Range(0.0f, kTwoPi);
    // The area within a radius grows with its square, hence the root: 0.25 gives a radius of 0.5,
    // which encloses a quarter of the disc. The point may lie anywhere in the disc, not just on
    // its edge.
    const float radius = std::sqrt(gRandom.Range(0.0f, 1.0f));
    output[0] = radius * std::cos(angle);
    output[1] = radius * std::sin(angle);
}

void Random_CUSTOM_INTERNAL_get_onUnitSphere(Vector3f* value)
{
    *value = RandomOnUnitSphere();
}

// Normalizes a point drawn from a four-dimensional cube, which favours directions towards the
// cube's corners. The rotationUniform version below has no such bias.
void Random_CUSTOM_INTERNAL_get_rotation(Quaternionf* value)
{
    Quaternionf q;
    for (int i = 0; i < 4; ++i)
        q[i] = gRandom.Range(-1.0f, 1.0f);
    // Too short a vector has no usable direction and would be divided by almost zero, so it is
    // replaced by a default-constructed quaternion.
    const float length = Magnitude(q);
    *value = length < 1e-5f ? Quaternionf() : WithNonNegativeW(q / length);
}

void Random_CUSTOM_INTERNAL_get_rotationUniform(Quaternionf* value)
{
    // s shares the unit length between two pairs of components: s = 0.36 gives a = 0.8 and b =
    // 0.6, and 0.64 + 0.36 = 1. The result therefore needs no normalizing. The three draws are
    // separate statements, which fixes their order.
    const float s = gRandom.Range(0.0f, 1.0f);
    const float angle1 = gRandom.Range(0.0f, kTwoPi);
    const float angle2 = gRandom.Range(0.0f, kTwoPi);
    const float a = std::sqrt(1.0f - s);
    const float b = std::sqrt(s);
    *value = WithNonNegativeW(
        Quaternionf(a * std::sin(angle1), a * std::cos(angle1), b * std::sin(angle2), b * std::cos(angle2)));
}


// The strings are the names the managed declarations are bound by, so the two sides must change
// together, and so must the parameter and return types.
const InternalCall kInternalCalls[] = {
    KORVA_RAW_ICALL("KorvaEngine.Time::get_time", Time_Get_Custom_PropTime),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_timeSinceLevelLoad", Time_Get_Custom_PropTimeSinceLevelLoad),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_deltaTime", Time_Get_Custom_PropDeltaTime),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_fixedTime", Time_Get_Custom_PropFixedTime),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_fixedDeltaTime", Time_Get_Custom_PropFixedDeltaTime),
    KORVA_ICALL("KorvaEngine.Time::set_fixedDeltaTime", Time_Set_Custom_PropFixedDeltaTime),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_maximumDeltaTime", Time_Get_Custom_PropMaximumDeltaTime),
    KORVA_ICALL("KorvaEngine.Time::set_maximumDeltaTime", Time_Set_Custom_PropMaximumDeltaTime),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_smoothDeltaTime", Time_Get_Custom_PropSmoothDeltaTime),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_timeScale", Time_Get_Custom_PropTimeScale),
    KORVA_ICALL("KorvaEngine.Time::set_timeScale", Time_Set_Custom_PropTimeScale),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_frameCount", Time_Get_Custom_PropFrameCount),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_renderedFrameCount", Time_Get_Custom_PropRenderedFrameCount),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_realtimeSinceStartup", Time_Get_Custom_PropRealtimeSinceStartup),
    KORVA_RAW_ICALL("KorvaEngine.Time::get_captureFramerate", Time_Get_Custom_PropCaptureFramerate),
    KORVA_ICALL("KorvaEngine.Time::set_captureFramerate", Time_Set_Custom_PropCaptureFramerate),
    KORVA_RAW_ICALL("KorvaEngine.Random::get_seed", Random_Get_Custom_PropSeed),
    KORVA_RAW_ICALL("KorvaEngine.Random::set_seed", Random_Set_Custom_PropSeed),
    KORVA_RAW_ICALL("KorvaEngine.Random::Range", Random_CUSTOM_Range),
    KORVA_RAW_ICALL("KorvaEngine.Random::RandomRangeInt", Random_CUSTOM_RandomRangeInt),
    KORVA_RAW_ICALL("KorvaEngine.Random::get_value", Random_Get_Custom_PropValue),
    KORVA_RAW_ICALL("KorvaEngine.Random::FillRange", Random_CUSTOM_FillRange),
    KORVA_RAW_ICALL("KorvaEngine.Random::INTERNAL_get_insideUnitSphere", Random_CUSTOM_INTERNAL_get_insideUnitSphere),
    KORVA_RAW_ICALL("KorvaEngine.Random::GetRandomUnitCircle", Random_CUSTOM_GetRandomUnitCircle),
    KORVA_RAW_ICALL("KorvaEngine.Random::INTERNAL_get_onUnitSphere", Random_CUSTOM_INTERNAL_get_onUnitSphere),
    KORVA_RAW_ICALL("KorvaEngine.Random::INTERNAL_get_rotation", Random_CUSTOM_INTERNAL_get_rotation),
    KORVA_RAW_ICALL("KorvaEngine.Random::INTERNAL_get_rotationUniform", Random_CUSTOM_INTERNAL_get_rotationUniform),
};
}

void RegisterTimeInternalCalls()
{
    // The array itself is passed, so a new row needs no count updated here.
    RegisterInternalCalls(kInternalCalls);
}
