using KorvaEngine;

// Makes the content of a clipping panel on the same object scrollable: dragged by a finger or the
// mouse, gliding on with momentum after release, springing back when pulled past its edges,
// turned by the wheel, and driving and following up to two scroll bars. Moving the content always
// moves the clip range the opposite way, so the visible window stays where it is on screen.
public class UIDraggablePanel : IgnoreTimeScale
{
    public enum DragEffect
    {
        None,
        Momentum,
        MomentumAndSpring,
    }

    public enum ShowCondition
    {
        Always,
        OnlyIfNeeded,
        WhenDragging,
    }

    public delegate void OnDragFinished();

    const int NoDrag = -10;

    public UIScrollBar horizontalScrollBar;
    public UIScrollBar verticalScrollBar;
    public OnDragFinished onDragFinished;
    Transform mTrans;
    UIPanel mPanel;
    public bool restrictWithinPanel = true;
    public bool disableDragIfFits = false;
    public DragEffect dragEffect = DragEffect.MomentumAndSpring;
    public bool smoothDragStart = true;
    public Vector3 scale = Vector3.one;
    public float scrollWheelFactor = 0f;
    public float momentumAmount = 35f;
    public Vector2 relativePositionOnReset = Vector2.zero;
    public bool resetClipPending = false;
    public bool resistOutsideBounds = true;
    public ShowCondition showScrollBars = ShowCondition.OnlyIfNeeded;
    Plane mPlane;
    Vector3 mLastPos;
    bool mPressed = false;
    Vector3 mMomentum = Vector3.zero;
    float mScroll = 0f;
    Bounds mBounds;
    bool mCalculatedBounds = false;
    bool mShouldMove = false;
    bool mIgnoreCallbacks = false;
    int mDragID = NoDrag;
    Vector2 mDragStartOffset = Vector2.zero;
    bool mDragStarted = false;

    public UIPanel panel { get { return mPanel; } }

    public Bounds bounds
    {
        get
        {
            if (!mCalculatedBounds)
            {
                mCalculatedBounds = true;
                mBounds = UIMath.GetWidgetBoundsLocal(mTrans, mTrans);
            }
            return mBounds;
        }
    }

    bool softClipped { get { return mPanel.clipping == UIDrawCall.Clipping.SoftClip; } }

    public bool shouldMoveHorizontally
    {
        get
        {
            float size = bounds.size.x;
            if (softClipped)
                size += mPanel.clipSoftness.x * 2f;
            return mPanel.clipRange.z < size;
        }
    }

    public bool shouldMoveVertically
    {
        get
        {
            float size = bounds.size.y;
            if (softClipped)
                size += mPanel.clipSoftness.y * 2f;
            return mPanel.clipRange.w < size;
        }
    }

    bool shouldMove
    {
        get
        {
            if (!disableDragIfFits)
                return true;
            if (mPanel == null)
                mPanel = GetComponent<UIPanel>();
            Vector4 clip = mPanel.clipRange;
            Bounds b = bounds;
            float hx = clip.z == 0f ? Screen.width : clip.z * 0.5f;
            float hy = clip.w == 0f ? Screen.height : clip.w * 0.5f;
            if (!Mathf.Approximately(scale.x, 0f))
            {
                if (b.min.x < clip.x - hx || b.max.x > clip.x + hx)
                    return true;
            }
            if (!Mathf.Approximately(scale.y, 0f))
            {
                if (b.min.y < clip.y - hy || b.max.y > clip.y + hy)
                    return true;
            }
            return false;
        }
    }

    public Vector3 currentMomentum
    {
        get { return mMomentum; }
        set
        {
            mMomentum = value;
            mShouldMove = true;
        }
    }

    void Awake()
    {
        mTrans = transform;
        mPanel = GetComponent<UIPanel>();
        mPanel.onChange += OnPanelChange;
    }

    void OnDestroy()
    {
        if (mPanel != null)
            mPanel.onChange -= OnPanelChange;
    }

    void OnPanelChange()
    {
        UpdateScrollbars(true);
    }

    protected override void Start()
    {
        base.Start();
        UpdateScrollbars(true);
        if (horizontalScrollBar != null)
        {
            horizontalScrollBar.onChange += OnHorizontalBar;
            horizontalScrollBar.alpha = showScrollBars == ShowCondition.Always || shouldMoveHorizontally ? 1f : 0f;
        }
        if (verticalScrollBar != null)
        {
            verticalScrollBar.onChange += OnVerticalBar;
            verticalScrollBar.alpha = showScrollBars == ShowCondition.Always || shouldMoveVertically ? 1f : 0f;
        }
    }

    public bool RestrictWithinBounds(bool instant)
    {
        Bounds b = bounds;
        Vector3 constraint = mPanel.CalculateConstrainOffset(b.min, b.max);
        if (constraint.magnitude > 0.001f)
        {
            if (!instant && dragEffect == DragEffect.MomentumAndSpring)
            {
                SpringPanel.Begin(mPanel.gameObject, mTrans.localPosition + constraint, 13f);
            }
            else
            {
                MoveRelative(constraint);
                mMomentum = Vector3.zero;
                mScroll = 0f;
            }
            return true;
        }
        return false;
    }

    public void DisableSpring()
    {
        SpringPanel sp = GetComponent<SpringPanel>();
        if (sp != null)
            sp.enabled = false;
    }

    public void UpdateScrollbars(bool recalculateBounds)
    {
        if (mPanel == null)
            return;
        if (horizontalScrollBar == null && verticalScrollBar == null)
        {
            if (recalculateBounds)
                mCalculatedBounds = false;
            return;
        }
        if (recalculateBounds)
        {
            mCalculatedBounds = false;
            mShouldMove = shouldMove;
        }

        Bounds b = bounds;
        Vector2 bmin = b.min;
        Vector2 bmax = b.max;
        if (softClipped)
        {
            Vector2 soft = mPanel.clipSoftness;
            bmin -= soft;
            bmax += soft;
        }
        Vector4 clip = mPanel.clipRange;

        if (horizontalScrollBar != null && bmin.x < bmax.x)
        {
            float extents = clip.z * 0.5f;
            float min = clip.x - extents - b.min.x;
            float max = b.max.x - extents - clip.x;
            float width = bmax.x - bmin.x;
            min = Mathf.Clamp01(min / width);
            max = Mathf.Clamp01(max / width);
            float sum = min + max;
            mIgnoreCallbacks = true;
            horizontalScrollBar.barSize = 1f - sum;
            horizontalScrollBar.scrollValue = sum > 0.001f ? min / sum : 0f;
            mIgnoreCallbacks = false;
        }

        if (verticalScrollBar != null && bmin.y < bmax.y)
        {
            float extents = clip.w * 0.5f;
            float min = clip.y - extents - bmin.y;
            float max = bmax.y - extents - clip.y;
            float height = bmax.y - bmin.y;
            min = Mathf.Clamp01(min / height);
            max = Mathf.Clamp01(max / height);
            float sum = min + max;
            mIgnoreCallbacks = true;
            verticalScrollBar.barSize = 1f - sum;
            // 0 is the top of the content.
            verticalScrollBar.scrollValue = sum > 0.001f ? 1f - min / sum : 0f;
            mIgnoreCallbacks = false;
        }
    }

    // Places the clip at a relative position of the content, (0, 0) the top left. Without the
    // scroll-bar update the content moves under a fixed clip; with it only the clip moves.
    public void SetDragAmount(float x, float y, bool updateScrollbars)
    {
        DisableSpring();
        Bounds b = bounds;
        if (b.min.x == b.max.x || b.min.y == b.max.y)
            return;
        Vector4 cr = mPanel.clipRange;
        float hx = cr.z * 0.5f;
        float hy = cr.w * 0.5f;
        float left = b.min.x + hx;
        float right = b.max.x - hx;
        float bottom = b.min.y + hy;
        float top = b.max.y - hy;
        if (softClipped)
        {
            left -= mPanel.clipSoftness.x;
            right += mPanel.clipSoftness.x;
            bottom -= mPanel.clipSoftness.y;
            top += mPanel.clipSoftness.y;
        }
        float ox = Mathf.Lerp(left, right, x);
        float oy = Mathf.Lerp(top, bottom, y);
        if (!updateScrollbars)
        {
            Vector3 pos = mTrans.localPosition;
            if (scale.x != 0f)
                pos.x += cr.x - ox;
            if (scale.y != 0f)
                pos.y += cr.y - oy;
            mTrans.localPosition = pos;
        }
        cr.x = ox;
        cr.y = oy;
        mPanel.clipRange = cr;
        if (updateScrollbars)
            UpdateScrollbars(false);
    }

    public void ResetPosition()
    {
        mCalculatedBounds = false;
        SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, false);
        SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, true);
    }

    void OnHorizontalBar(UIScrollBar bar)
    {
        OnBar();
    }

    void OnVerticalBar(UIScrollBar bar)
    {
        OnBar();
    }

    void OnBar()
    {
        if (mIgnoreCallbacks)
            return;
        float x = horizontalScrollBar != null ? horizontalScrollBar.scrollValue : 0f;
        float y = verticalScrollBar != null ? verticalScrollBar.scrollValue : 0f;
        SetDragAmount(x, y, false);
    }

    public void MoveRelative(Vector3 relative)
    {
        mTrans.localPosition += relative;
        Vector4 cr = mPanel.clipRange;
        cr.x -= relative.x;
        cr.y -= relative.y;
        mPanel.clipRange = cr;
        UpdateScrollbars(false);
    }

    public void MoveAbsolute(Vector3 absolute)
    {
        Vector3 a = mTrans.InverseTransformPoint(absolute);
        Vector3 b = mTrans.InverseTransformPoint(Vector3.zero);
        MoveRelative(a - b);
    }

    public void Press(bool pressed)
    {
        if (smoothDragStart && pressed)
        {
            mDragStarted = false;
            mDragStartOffset = Vector2.zero;
        }
        if (!enabled || !UITools.IsActiveInScene(gameObject))
            return;
        if (!pressed && mDragID == UICamera.currentTouchID)
            mDragID = NoDrag;
        mCalculatedBounds = false;
        mShouldMove = shouldMove;
        if (!mShouldMove)
            return;
        mPressed = pressed;
        if (pressed)
        {
            mMomentum = Vector3.zero;
            mScroll = 0f;
            DisableSpring();
            mLastPos = UICamera.lastHit.point;
            mPlane = new Plane(mTrans.rotation * Vector3.back, mLastPos);
        }
        else
        {
            if (restrictWithinPanel && mPanel.clipping != UIDrawCall.Clipping.None &&
                dragEffect == DragEffect.MomentumAndSpring)
                RestrictWithinBounds(false);
            if (onDragFinished != null)
                onDragFinished();
        }
    }

    // The argument is not used: the drag follows the event system's current touch.
    public void Drag(Vector2 delta)
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject) || !mShouldMove)
            return;
        if (mDragID == NoDrag)
            mDragID = UICamera.currentTouchID;
        UICamera.currentTouch.clickNotification = UICamera.ClickNotification.BasedOnDelta;
        if (smoothDragStart && !mDragStarted)
        {
            mDragStarted = true;
            mDragStartOffset = UICamera.currentTouch.totalDelta;
        }
        // The content trails the pointer by what the touch travelled before the drag began.
        Vector2 pos = smoothDragStart ? UICamera.currentTouch.pos - mDragStartOffset : UICamera.currentTouch.pos;
        Ray ray = UICamera.currentCamera.ScreenPointToRay(pos);
        float dist = 0f;
        if (!mPlane.Raycast(ray, out dist))
            return;
        Vector3 currentPos = ray.GetPoint(dist);
        Vector3 offset = currentPos - mLastPos;
        mLastPos = currentPos;
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = mTrans.InverseTransformDirection(offset);
            offset = Vector3.Scale(offset, scale);
            offset = mTrans.TransformDirection(offset);
        }
        mMomentum = Vector3.Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
        if (!resistOutsideBounds)
        {
            MoveAbsolute(offset);
        }
        else
        {
            Bounds b = bounds;
            Vector3 constraint = mPanel.CalculateConstrainOffset(b.min, b.max);
            if (constraint.magnitude > 0.001f)
            {
                MoveAbsolute(offset * 0.5f);
                mMomentum *= 0.5f;
            }
            else
            {
                MoveAbsolute(offset);
            }
        }
        if (restrictWithinPanel && mPanel.clipping != UIDrawCall.Clipping.None &&
            dragEffect != DragEffect.MomentumAndSpring)
            RestrictWithinBounds(true);
    }

    public void Scroll(float delta)
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject) || scrollWheelFactor == 0f)
            return;
        DisableSpring();
        mShouldMove = shouldMove;
        if (Mathf.Sign(mScroll) != Mathf.Sign(delta))
            mScroll = 0f;
        mScroll += delta * scrollWheelFactor;
    }

    void Fade(UIScrollBar bar, bool visible, float delta)
    {
        if (bar == null)
            return;
        float alpha = bar.alpha;
        alpha += visible ? delta * 6f : -delta * 3f;
        alpha = Mathf.Clamp01(alpha);
        if (bar.alpha != alpha)
            bar.alpha = alpha;
    }

    void Update()
    {
        if (resetClipPending)
        {
            resetClipPending = false;
            mCalculatedBounds = false;
            SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, true);
        }
        if (!Application.isPlaying)
            return;
        float delta = UpdateRealTimeDelta();

        if (showScrollBars != ShowCondition.Always)
        {
            bool vertical = false;
            bool horizontal = false;
            if (showScrollBars != ShowCondition.WhenDragging || mDragID != NoDrag || mMomentum.magnitude > 0.01f)
            {
                vertical = shouldMoveVertically;
                horizontal = shouldMoveHorizontally;
            }
            Fade(verticalScrollBar, vertical, delta);
            Fade(horizontalScrollBar, horizontal, delta);
        }

        if (mShouldMove && !mPressed)
        {
            mMomentum -= scale * (mScroll * 0.05f);
            if (mMomentum.magnitude > 0.0001f)
            {
                mScroll = UIMath.SpringTowards(mScroll, 0f, 20f, delta);
                Vector3 offset = UIMath.DampenVelocity(ref mMomentum, 9f, delta);
                MoveAbsolute(offset);
                if (restrictWithinPanel && mPanel.clipping != UIDrawCall.Clipping.None)
                    RestrictWithinBounds(false);
                if (mMomentum.magnitude < 0.0001f && onDragFinished != null)
                    onDragFinished();
                return;
            }
            mScroll = 0f;
            mMomentum = Vector3.zero;
        }
        else
        {
            mScroll = 0f;
        }
        UIMath.DampenVelocity(ref mMomentum, 9f, delta);
    }
}
