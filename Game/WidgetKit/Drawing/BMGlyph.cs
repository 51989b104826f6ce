using System.Collections.Generic;

// One glyph of a bitmap font: its rectangle in the glyph texture (top-left origin, pixels), where
// it sits relative to the pen and the line top, the pen advance, and kerning pairs stored flat
// (previous character, amount, previous character, amount, ...).
[System.Serializable]
public class BMGlyph
{
    public int index;
    public int x;
    public int y;
    public int width;
    public int height;
    public int offsetX;
    public int offsetY;
    public int advance;
    // 0 or 15 all channels, 1 blue, 2 green, 4 red, 8 alpha.
    public int channel;
    public List<int> kerning;

    public int GetKerning(int previousChar)
    {
        if (kerning != null)
        {
            for (int i = 0, imax = kerning.Count - 1; i < imax; i += 2)
            {
                if (kerning[i] == previousChar)
                    return kerning[i + 1];
            }
        }
        return 0;
    }

    public void SetKerning(int previousChar, int amount)
    {
        if (kerning == null)
            kerning = new List<int>();
        for (int i = 0, imax = kerning.Count - 1; i < imax; i += 2)
        {
            if (kerning[i] == previousChar)
            {
                kerning[i + 1] = amount;
                return;
            }
        }
        kerning.Add(previousChar);
        kerning.Add(amount);
    }

    // Clips the rectangle to the given pixel rectangle; the offsets move with the clipped edges so
    // what remains is drawn where it was. Sizes may end at zero or below.
    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        int right = x + width;
        int bottom = y + height;
        if (x < xMin)
        {
            int d = xMin - x;
            x += d;
            width -= d;
            offsetX += d;
        }
        if (y < yMin)
        {
            int d = yMin - y;
            y += d;
            height -= d;
            offsetY += d;
        }
        if (right > xMax)
            width -= right - xMax;
        if (bottom > yMax)
            height -= bottom - yMax;
    }
}
