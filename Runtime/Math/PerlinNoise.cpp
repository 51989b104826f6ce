/*
 * Hashes the four corners of the grid cell around a point and blends their gradients into one
 * noise value. PerlinNoise2D folds the input to non-negative values, splits it into cell and
 * fraction, and chains Permute lookups into a hash per corner. Gradient turns a hash and the
 * offset from that corner into a height, and Lerp mixes the four heights with weights from Fade.
 */
#include "Runtime/Math/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The reference permutation of 0..255; indices wrap at 256, so the table is read twice over.
const unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Permute(int index)
{
    // The mask lets a sum of table value and cell serve as an index: 256 becomes 0, so cell 255
    // has cell 0 as its right-hand neighbour.
    return kPermutation[index & 255];
}

// The lattice coordinate modulo 256, without converting a coordinate beyond the int range.
int WrapCell(float floorValue)
{
    // A floor of 300 gives cell 44.
    float wrapped = std::fmod(floorValue, 256.0f);
    if (wrapped < 0.0f)
        wrapped += 256.0f;
    return static_cast<int>(wrapped) & 255;
}

float Fade(float t)
{
    // Runs from 0 at t = 0 through 0.5 at 0.5 to 1 at 1, with zero slope at both ends, so
    // neighbouring cells join without a crease.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// One of the sixteen gradient directions, by the low four bits of the hash.
float Gradient(int hash, float x, float y, float z)
{
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    // For h = 14, u is y and v is x, and bit 1 negates v: the result is y - x.
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}
}

float PerlinNoise2D(float x, float y)
{
    // Tested first because fmod of infinity is NaN, and converting NaN to int is undefined.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::numeric_limits<float>::quiet_NaN();
    // Mirrored about both axes: the noise at (-x, y) is the noise at (x, y).
    x = std::fabs(x);
    y = std::fabs(y);
    // x is no longer negative here, so truncation equals the floor.
    const float cellFloorX = std::trunc(x);
    const float cellFloorY = std::trunc(y);
    const int cellX = WrapCell(cellFloorX);
    const int cellY = WrapCell(cellFloorY);
    x = std::min(1.0f, x - cellFloorX);
    y = std::min(1.0f, y - cellFloorY);
    const float u = Fade(x);
    const float v = Fade(y);
    const int a = Permute(cellX) + cellY;
    const int aa = Permute(a);
    const int ab = Permute(a + 1);
    const int b = Permute(cellX + 1) + cellY;
    const int ba = Permute(b);
    const int bb = Permute(b + 1);
    // Each corner takes the point relative to itself, hence x - 1 and y - 1 on the far sides.
    return Lerp(v, Lerp(u, Gradient(Permute(aa), x, y, 0), Gradient(Permute(ba), x - 1, y, 0)),
                Lerp(u, Gradient(Permute(ab), x, y - 1, 0), Gradient(Permute(bb), x - 1, y - 1, 0)));
}
