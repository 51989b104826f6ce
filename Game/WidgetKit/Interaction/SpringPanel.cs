using KorvaEngine;

// Slides a clipped panel's content to a target position with a spring, moving the clip range the
// opposite way every frame so that the visible window stays put on screen. Runs on real time.
public class SpringPanel : IgnoreTimeScale
{
    public delegate void OnFinished();

    public OnFinished onFinished;
    UIPanel mPanel;
    Transform mTrans;
    UIDraggablePanel mDrag;
    public Vector3 target = Vector3.zero;
    public float strength = 10f;
    float mThreshold = 0f;

    protected override void Start()
    {
        base.Start();
        mPanel = GetComponent<UIPanel>();
        mDrag = GetComponent<UIDraggablePanel>();
        mTrans = transform;
    }

    void Update()
    {
        float delta = UpdateRealTimeDelta();
        if (mThreshold == 0f)
            mThreshold = Mathf.Max((target - mTrans.localPosition).magnitude * 0.005f, 0.00001f);

        bool arrived = false;
        Vector3 before = mTrans.localPosition;
        Vector3 after = UIMath.SpringTowards(before, target, strength, delta);
        if ((after - target).magnitude <= mThreshold)
        {
            after = target;
            enabled = false;
            arrived = true;
        }
        mTrans.localPosition = after;

        Vector3 offset = after - before;
        Vector4 cr = mPanel.clipRange;
        cr.x -= offset.x;
        cr.y -= offset.y;
        mPanel.clipRange = cr;

        if (mDrag != null)
            mDrag.UpdateScrollbars(false);
        if (arrived && onFinished != null)
            onFinished();
    }

    public static SpringPanel Begin(GameObject go, Vector3 pos, float strength)
    {
        SpringPanel sp = go.GetComponent<SpringPanel>();
        if (sp == null)
            sp = go.AddComponent<SpringPanel>();
        sp.target = pos;
        sp.strength = strength;
        sp.onFinished = null;
        sp.mThreshold = 0f;
        sp.enabled = true;
        return sp;
    }
}
