using KorvaEngine;

// Lets a finger or the mouse drag a target transform (a window, a map, a panel's content) from the
// object that receives the press and drag messages. Motion goes on with momentum after release,
// the wheel adds motion, and a target inside a clipping panel can be kept within its clip area.
// Only the target moves; no clip range changes.
public class UIDragObject : IgnoreTimeScale
{
    public enum DragEffect
    {
        None,
        Momentum,
        MomentumAndSpring,
    }

    public Transform target;
    UIPanel mPanel;
    public Vector3 scale = Vector3.one;
    public float scrollWheelFactor = 0f;
    public bool restrictWithinPanel = false;
    public DragEffect dragEffect = DragEffect.MomentumAndSpring;
    public float momentumAmount = 35f;
    Plane mPlane;
    Vector3 mLastPos;
    bool mPressed = false;
    Vector3 mMomentum = Vector3.zero;
    float mScroll = 0f;
    Bounds mBounds;
    int mTouchID = 0;
    bool mStarted = false;

    void FindPanel()
    {
        mPanel = target != null ? UIPanel.Find(target.transform, false) : null;
        if (mPanel == null)
            restrictWithinPanel = false;
    }

    bool clipped { get { return mPanel != null && mPanel.clipping != UIDrawCall.Clipping.None; } }

    void OnPress(bool pressed)
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject) || target == null)
            return;
        if (pressed)
        {
            if (mPressed)
                return;
            mTouchID = UICamera.currentTouchID;
            mMomentum = Vector3.zero;
            mPressed = true;
            mStarted = false;
            mScroll = 0f;
            if (restrictWithinPanel && mPanel == null)
                FindPanel();
            if (restrictWithinPanel)
                mBounds = UIMath.GetWidgetBoundsLocal(mPanel.cachedTransform, target);
            SpringPosition sp = target.GetComponent<SpringPosition>();
            if (sp != null)
                sp.enabled = false;
            Transform trans = mPanel != null ? mPanel.cachedTransform : UICamera.currentCamera.transform;
            mLastPos = UICamera.lastHit.point;
            mPlane = new Plane(trans.rotation * Vector3.back, mLastPos);
        }
        else if (mPressed && mTouchID == UICamera.currentTouchID)
        {
            mPressed = false;
            if (restrictWithinPanel && clipped && dragEffect == DragEffect.MomentumAndSpring)
                mPanel.ConstrainTargetToBounds(target, ref mBounds, false);
        }
    }

    // The argument is not used: the drag follows the event system's current touch.
    void OnDrag(Vector2 delta)
    {
        if (!mPressed || mTouchID != UICamera.currentTouchID || !enabled || !UITools.IsActiveInScene(gameObject) ||
            target == null)
            return;
        UICamera.currentTouch.clickNotification = UICamera.ClickNotification.BasedOnDelta;
        Ray ray = UICamera.currentCamera.ScreenPointToRay(UICamera.currentTouch.pos);
        float dist = 0f;
        if (!mPlane.Raycast(ray, out dist))
            return;
        Vector3 currentPos = ray.GetPoint(dist);
        Vector3 offset = currentPos - mLastPos;
        mLastPos = currentPos;
        // The first drag frame of a press moves nothing: the target never jumps by the drag threshold.
        if (!mStarted)
        {
            mStarted = true;
            offset = Vector3.zero;
        }
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = target.InverseTransformDirection(offset);
            offset = Vector3.Scale(offset, scale);
            offset = target.TransformDirection(offset);
        }
        if (dragEffect != DragEffect.None)
            mMomentum = Vector3.Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);

        if (restrictWithinPanel)
        {
            Vector3 before = target.localPosition;
            target.position += offset;
            mBounds.center = mBounds.center + (target.localPosition - before);
            if (dragEffect != DragEffect.MomentumAndSpring && clipped &&
                mPanel.ConstrainTargetToBounds(target, ref mBounds, true))
            {
                mMomentum = Vector3.zero;
                mScroll = 0f;
            }
        }
        else
        {
            target.position += offset;
        }
    }

    void OnScroll(float delta)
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
        if (target == null)
            return;
        if (mPressed)
        {
            SpringPosition sp = target.GetComponent<SpringPosition>();
            if (sp != null)
                sp.enabled = false;
            mScroll = 0f;
        }
        else
        {
            mMomentum += scale * (-mScroll * 0.05f);
            mScroll = UIMath.SpringTowards(mScroll, 0f, 20f, delta);
            if (mMomentum.magnitude > 0.0001f)
            {
                if (mPanel == null)
                    FindPanel();
                if (mPanel != null)
                {
                    target.position += UIMath.DampenVelocity(ref mMomentum, 9f, delta);
                    if (restrictWithinPanel && mPanel.clipping != UIDrawCall.Clipping.None)
                    {
                        mBounds = UIMath.GetWidgetBoundsLocal(mPanel.cachedTransform, target);
                        if (!mPanel.ConstrainTargetToBounds(target, ref mBounds, dragEffect == DragEffect.None))
                        {
                            SpringPosition sp = target.GetComponent<SpringPosition>();
                            if (sp != null)
                                sp.enabled = false;
                        }
                    }
                    return;
                }
            }
            else
            {
                mScroll = 0f;
            }
        }
        // Without a panel the momentum decays but moves nothing.
        UIMath.DampenVelocity(ref mMomentum, 9f, delta);
    }
}
