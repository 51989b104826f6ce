#pragma once
// Axis-aligned rectangle (x, y, width, height), shared with managed code.

class Rectf
{
public:
    float x, y, width, height;

    Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }

    // Clips this rectangle to other; a rectangle outside it keeps its clipped corner and gets
    // zero width or height.
    void Clamp(const Rectf& other)
    {
        const float xMax = GetXMax();
        const float yMax = GetYMax();
        if (other.x > x)
            x = other.x;
        if (other.y > y)
            y = other.y;
        const float clippedXMax = xMax < other.GetXMax() ? xMax : other.GetXMax();
        const float clippedYMax = yMax < other.GetYMax() ? yMax : other.GetYMax();
        width = clippedXMax - x > 0.0f ? clippedXMax - x : 0.0f;
        height = clippedYMax - y > 0.0f ? clippedYMax - y : 0.0f;
    }

    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }

    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};
