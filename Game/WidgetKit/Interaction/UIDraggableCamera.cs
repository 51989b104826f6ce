using KorvaEngine;

// Pans a camera over a large UI area by dragging: the camera moves against the drag so that the
// content follows the finger, glides on with momentum, takes the wheel, and keeps its view within
// the bounds of the widgets under a root.
public class UIDraggableCamera : IgnoreTimeScale
{
    public Transform rootForBounds;
    Camera mCam;
    Transform mTrans;
    UIRoot mRoot;
    public Vector2 scale = Vector2.one;
    public float scrollWheelFactor = 0f;
    public UIDragObject.DragEffect dragEffect = UIDragObject.DragEffect.MomentumAndSpring;
    public bool smoothDragStart = true;
    public float momentumAmount = 35f;
    bool mPressed = false;
    Vector2 mMomentum = Vector2.zero;
    Bounds mBounds;
    float mScroll = 0f;
    bool mDragStarted = false;

    public Vector2 currentMomentum
    {
        get { return mMomentum; }
        set { mMomentum = value; }
    }

    void Awake()
    {
        mCam = camera;
        mTrans = transform;
        if (rootForBounds == null)
        {
            Debug.LogError(GetType() + " must have the 'Root For Bounds' parameter set", this);
            enabled = false;
        }
    }

    protected override void Start()
    {
        base.Start();
        mRoot = UITools.FindComponentUpwards<UIRoot>(gameObject);
    }

    public Vector3 CalculateConstrainOffset()
    {
        if (rootForBounds == null || rootForBounds.childCount == 0)
            return Vector3.zero;
        Rect r = mCam.rect;
        float width = Screen.width;
        float height = Screen.height;
        Vector3 bottomLeft = mCam.ScreenToWorldPoint(new Vector3(r.x * width, r.y * height, 0f));
        Vector3 topRight = mCam.ScreenToWorldPoint(new Vector3((r.x + r.width) * width, (r.y + r.height) * height, 0f));
        Vector2 minRect = new Vector2(mBounds.min.x, mBounds.min.y);
        Vector2 maxRect = new Vector2(mBounds.max.x, mBounds.max.y);
        Vector2 offset = UIMath.KeepInsideOffset(minRect, maxRect, bottomLeft, topRight);
        return new Vector3(offset.x, offset.y, 0f);
    }

    public bool ConstrainToBounds(bool immediate)
    {
        if (mTrans == null || rootForBounds == null)
            return false;
        Vector3 offset = CalculateConstrainOffset();
        if (offset.magnitude <= 0f)
            return false;
        if (immediate)
        {
            mTrans.position -= offset;
        }
        else
        {
            SpringPosition sp = SpringPosition.Begin(gameObject, mTrans.position - offset, 13f);
            sp.ignoreTimeScale = true;
            sp.worldSpace = true;
        }
        return true;
    }

    public void Press(bool isPressed)
    {
        if (isPressed)
            mDragStarted = false;
        if (rootForBounds == null)
            return;
        mPressed = isPressed;
        if (isPressed)
        {
            mBounds = UIMath.GetWidgetBoundsWorld(rootForBounds);
            mMomentum = Vector2.zero;
            mScroll = 0f;
            SpringPosition sp = GetComponent<SpringPosition>();
            if (sp != null)
                sp.enabled = false;
        }
        else if (dragEffect == UIDragObject.DragEffect.MomentumAndSpring)
        {
            ConstrainToBounds(false);
        }
    }

    public void Drag(Vector2 delta)
    {
        // The first drag event of a press only starts the drag.
        if (smoothDragStart && !mDragStarted)
        {
            mDragStarted = true;
            return;
        }
        UICamera.currentTouch.clickNotification = UICamera.ClickNotification.BasedOnDelta;
        if (mRoot != null)
            delta *= mRoot.pixelSizeAdjustment;
        Vector2 offset = Vector2.Scale(delta, -scale);
        mTrans.localPosition += (Vector3)offset;
        mMomentum = Vector2.Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
        if (dragEffect != UIDragObject.DragEffect.MomentumAndSpring && ConstrainToBounds(true))
        {
            mMomentum = Vector2.zero;
            mScroll = 0f;
        }
    }

    public void Scroll(float delta)
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject))
            return;
        if (Mathf.Sign(mScroll) != Mathf.Sign(delta))
            mScroll = 0f;
        mScroll += delta * scrollWheelFactor;
    }

    void Update()
    {
        float delta = UpdateRealTimeDelta();
        if (mPressed)
        {
            SpringPosition sp = GetComponent<SpringPosition>();
            if (sp != null)
                sp.enabled = false;
            mScroll = 0f;
        }
        else
        {
            mMomentum += scale * (mScroll * 20f);
            mScroll = UIMath.SpringTowards(mScroll, 0f, 20f, delta);
            if (mMomentum.magnitude > 0.01f)
            {
                mTrans.localPosition += (Vector3)UIMath.DampenVelocity(ref mMomentum, 9f, delta);
                mBounds = UIMath.GetWidgetBoundsWorld(rootForBounds);
                if (!ConstrainToBounds(dragEffect == UIDragObject.DragEffect.None))
                {
                    SpringPosition sp = GetComponent<SpringPosition>();
                    if (sp != null)
                        sp.enabled = false;
                }
                return;
            }
            mScroll = 0f;
        }
        UIMath.DampenVelocity(ref mMomentum, 9f, delta);
    }
}
