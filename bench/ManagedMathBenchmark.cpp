// Cost of the managed math value types (Vector3, Quaternion, Matrix4x4) against the same
// operations in the engine's native math, on the real embedded runtime with the player's float
// setting. Prints ns per operation for both and the managed / native ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
// Starts an embedded scripting host, finds the class holding the managed loops, and has Compare
// run each loop by name beside a native function that takes the same count. In every native loop a
// step works on the value the last step left, so the figures are for dependent operations, not for
// independent ones run side by side. Each loop returns a float built from its final state, printed
// so that the managed and native results can be checked against each other.
const char kLoopsAssembly[] = "ManagedMathScripts.dll";
constexpr int kCount = 20000000;

// Expands q into the rows of its rotation matrix and multiplies v by them. This holds for a unit
// quaternion; nothing here normalizes q. A quarter turn about z, q = (0, 0, 0.7071, 0.7071), gives
// zz = 1 and wz = 1, so (1, 0, 0) becomes (0, 1, 0).
Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                    (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}

// The factor 0.5 keeps the values bounded: a settles at 2 * b = (1, -0.5, 0.25), so a long run
// returns about 0.75.
float NativeVector3MulAdd(int count)
{
    Vector3f a(0.1f, 0.2f, 0.3f), b(0.5f, -0.25f, 0.125f);
    for (int i = 0; i < count; ++i)
    {
        a = a * 0.5f + b;
        // Forces every intermediate value to exist, so the compiler cannot fold passes together or
        // drop them.
        benchmark::DoNotOptimize(a);
    }
    return a.x + a.y + a.z;
}

float NativeVector3CrossDot(int count)
{
    Vector3f a(0.1f, 0.2f, 0.3f), b(0.5f, -0.25f, 0.125f);
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // The cross product is perpendicular to b, so adding b makes each dot product about |b|^2
        // = 0.328 and sum grows with count.
        a = Cross(a, b) + b;
        sum += Dot(a, b);
        benchmark::DoNotOptimize(a);
    }
    return sum;
}

float NativeQuaternionProduct(int count)
{
    // r is a turn of about 0.1 radians around y: sin(0.05) and cos(0.05).
    Quaternionf q(0.1f, 0.2f, 0.3f, 0.927f), r(0.0f, 0.0499792f, 0.0f, 0.99875f);
    for (int i = 0; i < count; ++i)
    {
        q = q * r;
        benchmark::DoNotOptimize(q);
    }
    return q.x + q.y + q.z + q.w;
}

float NativeQuaternionRotate(int count)
{
    Quaternionf q(0.1f, 0.2f, 0.3f, 0.927f);
    Vector3f v(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        v = Rotate(q, v);
        benchmark::DoNotOptimize(v);
    }
    return v.x + v.y + v.z;
}

float NativeMatrix4x4Product(int count)
{
    Matrix4x4f m, n;
    m.SetIdentity();
    n.SetIdentity();
    n.Get(0, 1) = 0.01f;
    n.Get(1, 3) = 0.5f;
    for (int i = 0; i < count; ++i)
    {
        // The output is also the left operand, so the routine has to cope with that aliasing.
        // Entries (0, 1) and (1, 3) grow by 0.01 and 0.5 a pass: 0.02 and 1 after two.
        MultiplyMatrices4x4(&m, &n, &m);
        benchmark::DoNotOptimize(m);
    }
    return m.Get(0, 1) + m.Get(1, 3);
}

float NativeMatrix4x4MultiplyPoint(int count)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 1) = 0.5f;
    m.Get(0, 3) = 0.25f;
    m.Get(1, 0) = -0.5f;
    Vector3f v(1.0f, 2.0f, 3.0f);
    for (int i = 0; i < count; ++i)
    {
        // Halving keeps v bounded; it settles at (0.2, -0.1, 0), a returned sum of about 0.1.
        v = m.MultiplyPoint3(v) * 0.5f;
        benchmark::DoNotOptimize(v);
    }
    return v.x + v.y + v.z;
}

double SecondsOf(const std::function<float()>& run, float& result)
{
    const auto start = std::chrono::steady_clock::now();
    result = run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Compare(MonoClass* loops, const char* name, float (*native)(int))
{
    int count = kCount;
    // Mono takes value type arguments as pointers to the values, so count must outlive the call.
    void* arguments[] = {&count};
    float managedResult = 0.0f, nativeResult = 0.0f;
    // One short managed run first, so that compiling the loop is not timed.
    int warmUp = 1000;
    void* warmUpArguments[] = {&warmUp};
    CallStaticMethodInClass(loops, name, warmUpArguments);
    const double managed = SecondsOf([&] {
        MonoObject* boxed = CallStaticMethodInClass(loops, name, arguments);
        // The managed float comes back boxed; a null return is shown as a result of 0.
        return boxed != nullptr ? *static_cast<float*>(mono_object_unbox(boxed)) : 0.0f;
    }, managedResult);
    const double nativeSeconds = SecondsOf([&] { return native(count); }, nativeResult);
    const double managedNs = managed * 1e9 / count;
    const double nativeNs = nativeSeconds * 1e9 / count;
    std::printf("%-24s managed %7.2f ns/op  native %7.2f ns/op  ratio %5.2f  (results %g, %g)\n", name, managedNs, nativeNs,
                managedNs / nativeNs, managedResult, nativeResult);
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    const bool started =
        StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_MATH_LOOPS_ASSEMBLY, kLoopsAssembly}}, dataFolder);
    MonoClass* loops = started ? GetMonoManager().FindClassInAssembly(kLoopsAssembly, "", "MathLoops") : nullptr;
    if (loops != nullptr)
    {
        std::printf("%d operations each; ratio = managed time / native time\n", kCount);
        Compare(loops, "Vector3MulAdd", &NativeVector3MulAdd);
        Compare(loops, "Vector3CrossDot", &NativeVector3CrossDot);
        Compare(loops, "QuaternionProduct", &NativeQuaternionProduct);
        Compare(loops, "QuaternionRotate", &NativeQuaternionRotate);
        Compare(loops, "Matrix4x4Product", &NativeMatrix4x4Product);
        Compare(loops, "Matrix4x4MultiplyPoint", &NativeMatrix4x4MultiplyPoint);
    }
    // Runs even when the host or the class lookup failed, as long as a folder name was filled in.
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    return loops != nullptr ? 0 : 1;
}
