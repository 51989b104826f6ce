using KorvaEngine;

// A sprite that is always partly filled (bars and radial gauges); setting its type has no effect.
public class UIFilledSprite : UISprite
{
    public override Type type { get { return Type.Filled; } }
}
