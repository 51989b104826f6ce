using System;
using KorvaEngine;

// A button of the test-button column: its background and label regions, its action and where the
// layout put it.
public class OverlayButton
{
    public readonly AtlasRegion background;
    public readonly AtlasRegion label;
    public readonly Action action;
    public bool enabled = true;
    public Rect screenRect;

    public OverlayButton(AtlasRegion background, AtlasRegion label, Action action)
    {
        this.background = background;
        this.label = label;
        this.action = action;
        screenRect = new Rect(0, 0, background.width, background.height);
    }
}
