/*
 * Projects lights onto nine basis functions per colour channel and loads the sums as seven shader
 * vectors. Adding accumulates into the caller's array, so that array has to be initialised before
 * the first light. Both halves depend on the same basis order and signs, so a change to one must
 * be mirrored in the other.
 */
#include "Runtime/Camera/SphericalHarmonics.h"

#include <cmath>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShaderParams.h"

void AddLightToSH(const VisibleNode& node, const Light& light, float sh[kSHCoefficientCount], float weight)
{
    Vector3f direction;
    const ColorRGBAf color = GammaToActiveColorSpace(light.GetColor());
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        direction = -light.GetForwardAxis();
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - node.worldAABB.GetCenter();
        const float length = Magnitude(toLight);
        // A light within 0.00001 of the bounds centre gets a zero direction instead of a division
        // by almost zero.
        direction = length > 0.00001f ? toLight / length : Vector3f(0, 0, 0);
        const Vector3f extents = node.localAABB.GetExtent() / node.invScale;
        const float extentsSquared = SqrMagnitude(extents);
        const float rangeSquared = light.GetRange() * light.GetRange();
        // A range shorter than the object's extent weakens the light: range 1 against a squared
        // extent of 4 leaves a quarter of the intensity.
        if (rangeSquared < extentsSquared)
            intensity *= rangeSquared / extentsSquared;
        // Closer than the extent, the distance stops shrinking, so attenuation stays constant
        // while a light moves through the object.
        const float distanceSquared = std::max(SqrMagnitude(toLight), extentsSquared);
        intensity *= light.Attenuate(distanceSquared);
    }
    const float x = direction.x, y = direction.y, z = direction.z;
    const float basis[9] = {0.282095f,
                            -0.488603f * y,
                            0.488603f * z,
                            -0.488603f * x,
                            1.092548f * x * y,
                            -1.092548f * y * z,
                            0.946175f * (z * z - 1.0f / 3.0f),
                            -1.092548f * x * z,
                            0.546274f * (x * x - y * y)};
    const float rgb[3] = {color.r * intensity, color.g * intensity, color.b * intensity};
    const float factor = 2.0f * weight * 2.9567931f;
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            sh[3 * k + c] += basis[k] * rgb[c] * factor;
}

void SetSHConstants(const float sh[kSHCoefficientCount])
{
    const float a = 1.7724539f;
    const float s3 = std::sqrt(3.0f) / (3.0f * a);
    const float s5 = std::sqrt(5.0f) / (16.0f * a);
    const float s15a = std::sqrt(15.0f) / (8.0f * a);
    const float s5b = 3.0f * std::sqrt(5.0f) / (16.0f * a);
    const float s15c = std::sqrt(15.0f) / (16.0f * a);
    static const char* const kA[3] = {"korva_SHAr", "korva_SHAg", "korva_SHAb"};
    static const char* const kB[3] = {"korva_SHBr", "korva_SHBg", "korva_SHBb"};
    for (int c = 0; c < 3; ++c)
    {
        // The x, y and z terms sit at k = 3, 1 and 2, hence offsets 9, 3 and 6, and the minus
        // signs cancel those in the basis. The constant also absorbs the fixed part of the z
        // squared term, whose variable part goes into kB.
        SetBuiltinVector(kA[c], Vector4f(-s3 * sh[9 + c], -s3 * sh[3 + c], s3 * sh[6 + c], sh[c] / (2.0f * a) - s5 * sh[18 + c]));
        SetBuiltinVector(kB[c], Vector4f(s15a * sh[12 + c], -s15a * sh[15 + c], s5b * sh[18 + c], -s15a * sh[21 + c]));
    }
    SetBuiltinVector("korva_SHC", Vector4f(s15c * sh[24], s15c * sh[25], s15c * sh[26], 1.0f));
}
