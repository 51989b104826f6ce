using KorvaEngine;

// Moves its object towards a target like a spring and stops exactly on the target once within
// 0.1 % of the distance it started from.
public class SpringPosition : IgnoreTimeScale
{
    public delegate void OnFinished(SpringPosition spring);

    public GameObject eventReceiver;
    public string callWhenFinished;
    public OnFinished onFinished;
    Transform mTrans;
    public Vector3 target = Vector3.zero;
    public float strength = 10f;
    public bool worldSpace = false;
    public bool ignoreTimeScale = false;
    float mThreshold = 0f;

    public static SpringPosition Begin(GameObject go, Vector3 pos, float strength)
    {
        SpringPosition sp = go.GetComponent<SpringPosition>();
        if (sp == null)
            sp = go.AddComponent<SpringPosition>();
        sp.target = pos;
        sp.strength = strength;
        sp.onFinished = null;
        if (!sp.enabled)
        {
            sp.mThreshold = 0f;
            sp.enabled = true;
        }
        return sp;
    }

    protected override void Start()
    {
        base.Start();
        mTrans = transform;
    }

    void Update()
    {
        float delta = ignoreTimeScale ? UpdateRealTimeDelta() : Time.deltaTime;
        Vector3 position = worldSpace ? mTrans.position : mTrans.localPosition;
        if (mThreshold == 0f)
            mThreshold = (target - position).magnitude * 0.001f;
        position = UIMath.SpringTowards(position, target, strength, delta);
        bool arrived = mThreshold >= (target - position).magnitude;
        if (arrived)
            position = target;
        if (worldSpace)
            mTrans.position = position;
        else
            mTrans.localPosition = position;
        if (arrived)
        {
            if (onFinished != null)
                onFinished(this);
            if (eventReceiver != null && !string.IsNullOrEmpty(callWhenFinished))
                eventReceiver.SendMessage(callWhenFinished, this, SendMessageOptions.DontRequireReceiver);
            enabled = false;
        }
    }
}
