using KorvaEngine;

// On the object whose children are a scrolling list's entries: when a drag of the list ends it
// springs the list so that the active child nearest to the clip's centre, judged where the glide
// would come to rest, sits exactly in the centre.
public class UICenterOnChild : MonoBehaviour
{
    public SpringPanel.OnFinished onFinished;
    UIDraggablePanel mDrag;
    GameObject mCenteredObject;
    public float springStrength = 8f;

    public GameObject centeredObject { get { return mCenteredObject; } }

    void OnEnable()
    {
        Recenter();
    }

    void OnDragFinished()
    {
        if (enabled)
            Recenter();
    }

    public void Recenter()
    {
        if (mDrag == null)
        {
            mDrag = UITools.FindComponentUpwards<UIDraggablePanel>(gameObject);
            if (mDrag == null)
            {
                Debug.LogWarning(GetType() + " requires " + typeof(UIDraggablePanel) + " on a parent object in order to work", this);
                enabled = false;
                return;
            }
            // Assignments: whatever was hooked there before is replaced.
            mDrag.onDragFinished = OnDragFinished;
            if (mDrag.horizontalScrollBar != null)
                mDrag.horizontalScrollBar.onDragEnded = OnDragFinished;
            if (mDrag.verticalScrollBar != null)
                mDrag.verticalScrollBar.onDragEnded = OnDragFinished;
        }
        if (mDrag.panel == null)
            return;

        Vector4 clip = mDrag.panel.clipRange;
        Transform dt = mDrag.panel.cachedTransform;
        Vector3 center = dt.localPosition;
        center.x += clip.x;
        center.y += clip.y;
        // A panel at the root has its local position in world space.
        if (dt.parent != null)
            center = dt.parent.TransformPoint(center);

        // The list's momentum moves the centre to where the glide would end.
        Vector3 offsetCenter = center - mDrag.currentMomentum * (mDrag.momentumAmount * 0.1f);
        mDrag.currentMomentum = Vector3.zero;

        float min = float.MaxValue;
        Transform closest = null;
        Transform trans = transform;
        for (int i = 0, imax = trans.childCount; i < imax; ++i)
        {
            Transform t = trans.GetChild(i);
            if (!t.gameObject.activeSelf)
                continue;
            float sqrDist = Vector3.SqrMagnitude(t.position - offsetCenter);
            if (sqrDist < min)
            {
                min = sqrDist;
                closest = t;
            }
        }

        if (closest == null)
        {
            mCenteredObject = null;
            return;
        }
        mCenteredObject = closest.gameObject;
        Vector3 offset = dt.InverseTransformPoint(closest.position) - dt.InverseTransformPoint(center);
        if (mDrag.scale.x == 0f)
            offset.x = 0f;
        if (mDrag.scale.y == 0f)
            offset.y = 0f;
        if (mDrag.scale.z == 0f)
            offset.z = 0f;
        SpringPanel.Begin(mDrag.panel.cachedGameObject, dt.localPosition - offset, springStrength).onFinished = onFinished;
    }
}
