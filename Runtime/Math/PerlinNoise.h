#pragma once
// Improved gradient noise (the 2002 reference algorithm) in the plane z = 0, in single precision.
// About -1 to 1; 0 at every integer point; mirrored about both axes (it reads |x|, |y|).
float PerlinNoise2D(float x, float y);
