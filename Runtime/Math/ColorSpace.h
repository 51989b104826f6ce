#pragma once
// The colour space of the whole run: -1 until the graphics device starts (or the player settings
// are first asked for it), then 0 gamma or 1 linear. Readers apply their linear-space handling
// only when it is 1.

enum ColorSpace
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

int GetActiveColorSpace();
void SetActiveColorSpace(int colorSpace);

// The sRGB transfer curve of one channel. Values above 1 follow the power part alone; to linear
// gives NaN through value / 12.92, to gamma gives 0 for NaN and for values at or below 0.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
