using KorvaEngine;

// Keeps its object on a side or corner of a rectangle: the screen as a UI camera sees it, a
// panel's clip area (or the root-scaled screen when the panel does not clip), or a widget's
// bounds. Recomputed every frame, rounded to whole pixels; the object moves only when the result
// differs, and not at all while an animation of its own plays.
public class UIAnchor : MonoBehaviour
{
    public enum Side
    {
        BottomLeft,
        Left,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        Center,
    }

    public Camera uiCamera;
    public UIWidget widgetContainer;
    public UIPanel panelContainer;
    Transform mTrans;
    Animation mAnim;
    UIRoot mRoot;
    bool mNeedsHalfPixelOffset = false;
    public Side side = Side.Center;
    public bool halfPixelOffset = true;
    public bool runOnlyOnce = false;
    public Vector2 relativeOffset = Vector2.zero;
    public Vector2 pixelOffset = Vector2.zero;
    Rect mRect = new Rect();

    void Awake()
    {
        mTrans = transform;
        mAnim = animation;
    }

    void Start()
    {
        mRoot = UITools.FindComponentUpwards<UIRoot>(gameObject);
        int platform = (int)Application.platform;
        mNeedsHalfPixelOffset = (platform == 2 || platform == 10 || platform == 5 || platform == 7) &&
                                SystemInfo.graphicsShaderLevel < 40;
        if (uiCamera == null)
            uiCamera = UITools.FindCameraSeeingLayer(gameObject.layer);
        Update();
    }

    void Update()
    {
        if (mAnim != null && mAnim.enabled && mAnim.isPlaying)
            return;

        bool useCamera = false;
        if (panelContainer != null)
        {
            if (panelContainer.clipping == UIDrawCall.Clipping.None)
            {
                // A screen with no size yet has no rectangle (the ratio below would be infinite):
                // a later frame anchors, and one run only waits for it.
                if (Screen.height <= 0)
                    return;
                float ratio = mRoot != null ? (float)mRoot.activeHeight / Screen.height * 0.5f : 0.5f;
                mRect.xMin = -Screen.width * ratio;
                mRect.yMin = -Screen.height * ratio;
                mRect.xMax = -mRect.xMin;
                mRect.yMax = -mRect.yMin;
            }
            else
            {
                mRect = UIAnchor.ClipRect(panelContainer);
            }
        }
        else if (widgetContainer != null)
        {
            mRect = WidgetRect(widgetContainer);
        }
        else if (uiCamera != null)
        {
            useCamera = true;
            mRect = uiCamera.pixelRect;
        }
        else
        {
            return;
        }

        float cx = (mRect.xMin + mRect.xMax) * 0.5f;
        float cy = (mRect.yMin + mRect.yMax) * 0.5f;
        Vector3 v = new Vector3(cx, cy, 0f);
        if (side != Side.Center)
        {
            if (side == Side.Right || side == Side.TopRight || side == Side.BottomRight)
                v.x = mRect.xMax;
            else if (side == Side.Top || side == Side.Center || side == Side.Bottom)
                v.x = cx;
            else
                v.x = mRect.xMin;

            if (side == Side.Top || side == Side.TopRight || side == Side.TopLeft)
                v.y = mRect.yMax;
            else if (side == Side.Left || side == Side.Center || side == Side.Right)
                v.y = cy;
            else
                v.y = mRect.yMin;
        }
        float width = mRect.width;
        float height = mRect.height;
        v.x += relativeOffset.x * width;
        v.y += relativeOffset.y * height;

        if (useCamera)
        {
            if (uiCamera.orthographic)
            {
                v.x = Mathf.Round(v.x);
                v.y = Mathf.Round(v.y);
                v.x += pixelOffset.x;
                v.y += pixelOffset.y;
                if (halfPixelOffset && mNeedsHalfPixelOffset)
                {
                    v.x -= 0.5f;
                    v.y += 0.5f;
                }
            }
            v.z = uiCamera.WorldToScreenPoint(mTrans.position).z;
            v = uiCamera.ScreenToWorldPoint(v);
        }
        else
        {
            v.x = Mathf.Round(v.x);
            v.y = Mathf.Round(v.y);
            v.x += pixelOffset.x;
            v.y += pixelOffset.y;
            if (panelContainer != null)
            {
                v = panelContainer.cachedTransform.TransformPoint(v);
            }
            else if (widgetContainer != null)
            {
                Transform t = widgetContainer.cachedTransform.parent;
                if (t != null)
                    v = t.TransformPoint(v);
            }
            v.z = mTrans.position.z;
        }

        if (mTrans.position != v)
            mTrans.position = v;
        if (runOnlyOnce && Application.isPlaying)
            Destroy(this);
    }

    // The clip area of a clipping panel, in the panel's space.
    internal static Rect ClipRect(UIPanel panel)
    {
        Vector4 range = panel.clipRange;
        return new Rect(range.x - range.z * 0.5f, range.y - range.w * 0.5f, range.z, range.w);
    }

    // The widget's area in its parent's space: its size scaled by its transform, placed by its
    // pivot.
    internal static Rect WidgetRect(UIWidget w)
    {
        Vector3 ls = w.cachedTransform.localScale;
        Vector3 lp = w.cachedTransform.localPosition;
        Vector2 size = w.relativeSize;
        Vector2 offset = w.pivotOffset;
        offset.y -= 1f;
        offset.x *= size.x * ls.x;
        offset.y *= size.y * ls.y;
        return new Rect(lp.x + offset.x, lp.y + offset.y, size.x * ls.x, size.y * ls.y);
    }
}
