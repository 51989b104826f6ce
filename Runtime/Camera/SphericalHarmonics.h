#pragma once
// Second-order spherical harmonics: nine coefficients per colour channel, coefficient k of
// channel c at index 3k + c.
struct VisibleNode;
class Light;

constexpr int kSHCoefficientCount = 27;

// Adds one light, seen from the object's bounds centre, with a weight.
void AddLightToSH(const VisibleNode& node, const Light& light, float sh[kSHCoefficientCount], float weight);
// Loads the coefficients into korva_SHAr .. korva_SHC.
void SetSHConstants(const float sh[kSHCoefficientCount]);
