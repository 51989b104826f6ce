using KorvaEngine;

// A sprite that is always nine-sliced; setting its type has no effect.
public class UISlicedSprite : UISprite
{
    public override Type type { get { return Type.Sliced; } }
}
