using KorvaEngine;

// Tweens the alpha of the panel on its object, or, without one, of the first widget on the
// object or below it.
public class TweenAlpha : UITweener
{
    UIWidget mWidget;
    UIPanel mPanel;
    public float from = 1f;
    public float to = 1f;

    void Awake()
    {
        mPanel = GetComponent<UIPanel>();
        if (mPanel == null)
            mWidget = GetComponentInChildren<UIWidget>();
    }

    public float alpha
    {
        get
        {
            if (mWidget != null)
                return mWidget.alpha;
            if (mPanel != null)
                return mPanel.alpha;
            return 0f;
        }
        set
        {
            if (mWidget != null)
                mWidget.alpha = value;
            else if (mPanel != null)
                mPanel.alpha = value;
        }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        alpha = Mathf.Lerp(from, to, factor);
    }

    public static TweenAlpha Begin(GameObject go, float duration, float alpha)
    {
        TweenAlpha comp = Begin<TweenAlpha>(go, duration);
        comp.from = comp.alpha;
        comp.to = alpha;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
