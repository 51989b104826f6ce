using KorvaEngine;

// A scroll bar of two sprites, a track and a thumb: a value in 0..1 (where the thumb is along the
// track) and a size in 0..1 (the thumb's length as a part of the track) lay both out; pressing or
// dragging either sets the value. Changes of value or size are reported through onChange, the
// end of a press through onDragEnded.
public class UIScrollBar : MonoBehaviour
{
    public enum Direction
    {
        Horizontal,
        Vertical,
    }

    public delegate void OnScrollBarChange(UIScrollBar sb);

    public delegate void OnDragFinished();

    [SerializeField] UISprite mBG;
    [SerializeField] UISprite mFG;
    Transform mTrans;
    Camera mCam;
    public OnScrollBarChange onChange;
    public OnDragFinished onDragEnded;
    [SerializeField] Direction mDir = Direction.Horizontal;
    [SerializeField] bool mInverted = false;
    [SerializeField] float mScroll = 0f;
    [SerializeField] float mSize = 1f;
    bool mIsDirty = false;
    Vector2 mScreenPos = Vector2.zero;

    public Transform cachedTransform
    {
        get
        {
            if (mTrans == null)
                mTrans = transform;
            return mTrans;
        }
    }

    public Camera cachedCamera
    {
        get
        {
            if (mCam == null)
                mCam = UITools.FindCameraSeeingLayer(gameObject.layer);
            return mCam;
        }
    }

    public UISprite background
    {
        get { return mBG; }
        set
        {
            if (mBG != value)
            {
                mBG = value;
                mIsDirty = true;
            }
        }
    }

    public UISprite foreground
    {
        get { return mFG; }
        set
        {
            if (mFG != value)
            {
                mFG = value;
                mIsDirty = true;
            }
        }
    }

    public Direction direction
    {
        get { return mDir; }
        set
        {
            if (mDir == value)
                return;
            mDir = value;
            mIsDirty = true;
            if (mBG == null)
                return;
            // A track turned across its length swaps its width and height.
            Transform t = mBG.cachedTransform;
            Vector3 scale = t.localScale;
            if ((mDir == Direction.Vertical && scale.y < scale.x) || (mDir == Direction.Horizontal && scale.x < scale.y))
            {
                t.localScale = new Vector3(scale.y, scale.x, scale.z);
                Refresh();
                if (mBG.collider != null)
                    UITools.FitBoxCollider(mBG.gameObject);
                if (mFG != null && mFG.collider != null)
                    UITools.FitBoxCollider(mFG.gameObject);
            }
        }
    }

    public bool inverted
    {
        get { return mInverted; }
        set
        {
            if (mInverted != value)
            {
                mInverted = value;
                mIsDirty = true;
            }
        }
    }

    public float scrollValue
    {
        get { return mScroll; }
        set
        {
            float val = Mathf.Clamp01(value);
            if (mScroll != val)
            {
                mScroll = val;
                mIsDirty = true;
                if (onChange != null)
                    onChange(this);
            }
        }
    }

    public float barSize
    {
        get { return mSize; }
        set
        {
            float val = Mathf.Clamp01(value);
            if (mSize != val)
            {
                mSize = val;
                mIsDirty = true;
                if (onChange != null)
                    onChange(this);
            }
        }
    }

    public float alpha
    {
        get
        {
            if (mFG != null)
                return mFG.alpha;
            if (mBG != null)
                return mBG.alpha;
            return 0f;
        }
        set
        {
            if (mFG != null)
            {
                mFG.alpha = value;
                UITools.SetSelfActive(mFG.gameObject, mFG.alpha > 0.001f);
            }
            if (mBG != null)
            {
                mBG.alpha = value;
                UITools.SetSelfActive(mBG.gameObject, mBG.alpha > 0.001f);
            }
        }
    }

    void Start()
    {
        if (mBG != null && mBG.collider != null)
        {
            UIEventListener listener = UIEventListener.Get(mBG.gameObject);
            listener.onPress += OnPressBackground;
            listener.onDrag += OnDragBackground;
        }
        if (mFG != null && mFG.collider != null)
        {
            UIEventListener listener = UIEventListener.Get(mFG.gameObject);
            listener.onPress += OnPressForeground;
            listener.onDrag += OnDragForeground;
        }
        Refresh();
    }

    void Update()
    {
        if (mIsDirty)
            Refresh();
    }

    void OnPressBackground(GameObject go, bool isPressed)
    {
        mCam = UICamera.currentCamera;
        MoveToScreenPoint(UICamera.lastTouchPosition);
        if (!isPressed && onDragEnded != null)
            onDragEnded();
    }

    void OnDragBackground(GameObject go, Vector2 delta)
    {
        mCam = UICamera.currentCamera;
        MoveToScreenPoint(UICamera.lastTouchPosition);
    }

    // Pressing the thumb does not move it; dragging moves its centre by the finger's total motion.
    void OnPressForeground(GameObject go, bool isPressed)
    {
        if (isPressed)
        {
            mCam = UICamera.currentCamera;
            Bounds b = UIMath.GetWidgetBoundsWorld(mFG.cachedTransform);
            Vector3 centre = mCam.WorldToScreenPoint(b.center);
            mScreenPos = new Vector2(centre.x, centre.y);
        }
        else if (onDragEnded != null)
        {
            onDragEnded();
        }
    }

    void OnDragForeground(GameObject go, Vector2 delta)
    {
        mCam = UICamera.currentCamera;
        MoveToScreenPoint(mScreenPos + UICamera.currentTouch.totalDelta);
    }

    void MoveToScreenPoint(Vector2 screenPos)
    {
        Transform t = cachedTransform;
        var plane = new Plane(t.rotation * Vector3.back, t.position);
        Ray ray = cachedCamera.ScreenPointToRay(new Vector3(screenPos.x, screenPos.y, 0f));
        float dist;
        if (!plane.Raycast(ray, out dist))
            return;
        Vector3 local = t.InverseTransformPoint(ray.GetPoint(dist));
        SetValueFromLocalPoint(new Vector2(local.x, local.y));
    }

    public void SetValueFromLocalPoint(Vector2 localPos)
    {
        if (mBG == null || mFG == null)
            return;
        Bounds bg = UIMath.GetSpriteInnerBoundsLocal(cachedTransform, mBG);
        Bounds fg = UIMath.GetSpriteInnerBoundsLocal(cachedTransform, mFG);
        float value;
        if (mDir == Direction.Horizontal)
        {
            float span = bg.size.x - fg.size.x;
            float start = bg.center.x - span * 0.5f;
            value = span > 0f ? (localPos.x - start) / span : 0f;
        }
        else
        {
            float span = bg.size.y - fg.size.y;
            float start = bg.center.y - span * 0.5f;
            value = span > 0f ? 1f - (localPos.y - start) / span : 0f;
        }
        scrollValue = mInverted ? 1f - value : value;
    }

    public void Refresh()
    {
        mIsDirty = false;
        if (mBG == null || mFG == null)
            return;
        mSize = Mathf.Clamp01(mSize);
        mScroll = Mathf.Clamp01(mScroll);
        Vector4 bg = mBG.border;
        Vector4 fg = mFG.border;
        Vector2 bgs = new Vector2(Mathf.Max(0f, mBG.cachedTransform.localScale.x - bg.x - bg.z),
                                  Mathf.Max(0f, mBG.cachedTransform.localScale.y - bg.y - bg.w));
        float val = mInverted ? 1f - mScroll : mScroll;
        if (mDir == Direction.Horizontal)
        {
            Vector2 fgs = new Vector2(bgs.x * mSize, bgs.y);
            mFG.pivot = UIWidget.Pivot.Left;
            mBG.pivot = UIWidget.Pivot.Left;
            mBG.cachedTransform.localPosition = Vector3.zero;
            mFG.cachedTransform.localPosition = new Vector3(bg.x - fg.x + (bgs.x - fgs.x) * val, 0f, 0f);
            mFG.cachedTransform.localScale = new Vector3(fgs.x + fg.x + fg.z, fgs.y + fg.y + fg.w, 1f);
        }
        else
        {
            Vector2 fgs = new Vector2(bgs.x, bgs.y * mSize);
            mFG.pivot = UIWidget.Pivot.Top;
            mBG.pivot = UIWidget.Pivot.Top;
            mBG.cachedTransform.localPosition = Vector3.zero;
            mFG.cachedTransform.localPosition = new Vector3(0f, -bg.y + fg.y - (bgs.y - fgs.y) * val, 0f);
            mFG.cachedTransform.localScale = new Vector3(fgs.x + fg.x + fg.z, fgs.y + fg.y + fg.w, 1f);
        }
        // At the ends the thumb stays exactly flush with the track.
        if (val > 0.001f && val < 0.999f)
            mFG.MakePixelPerfect();
    }
}
