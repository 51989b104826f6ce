using KorvaEngine;

// Tweens the colour of the first widget on the object or below it, of the object's renderer
// material and of its light, each when present. A light is on only while it gives any light.
public class TweenColor : UITweener
{
    UIWidget mWidget;
    Material mMat;
    Light mLight;
    public Color from = Color.white;
    public Color to = Color.white;

    void Awake()
    {
        mWidget = GetComponentInChildren<UIWidget>();
        Renderer ren = renderer;
        if (ren != null)
            mMat = ren.material;
        mLight = light;
    }

    public Color color
    {
        get
        {
            if (mWidget != null)
                return mWidget.color;
            if (mLight != null)
                return mLight.color;
            if (mMat != null)
                return mMat.color;
            return Color.black;
        }
        set
        {
            if (mWidget != null)
                mWidget.color = value;
            if (mMat != null)
                mMat.color = value;
            if (mLight != null)
            {
                mLight.color = value;
                mLight.enabled = value.r + value.g + value.b > 0.01f;
            }
        }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        color = Color.Lerp(from, to, factor);
    }

    public static TweenColor Begin(GameObject go, float duration, Color color)
    {
        TweenColor comp = Begin<TweenColor>(go, duration);
        comp.from = comp.color;
        comp.to = color;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
