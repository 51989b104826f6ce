using System;

// A column button drawn as an on or off icon.
public class OverlayToggleButton : OverlayButton
{
    public readonly AtlasRegion onIcon;
    public readonly AtlasRegion offIcon;
    public bool on;

    public OverlayToggleButton(AtlasRegion background, AtlasRegion label, Action action, AtlasRegion onIcon, AtlasRegion offIcon)
        : base(background, label, action)
    {
        this.onIcon = onIcon;
        this.offIcon = offIcon;
    }
}
