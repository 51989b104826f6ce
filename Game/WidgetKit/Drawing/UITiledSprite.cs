using KorvaEngine;

// A sprite that always tiles its inner rectangle; setting its type has no effect.
public class UITiledSprite : UISlicedSprite
{
    public override Type type { get { return Type.Tiled; } }
}
