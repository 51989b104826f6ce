using KorvaEngine;

// The top object of a UI hierarchy: scales itself uniformly so that the screen is the active
// height in UI units tall (with the UI camera's orthographic size at 1). The active height
// follows the screen within bounds (ScreenHeight) or stays at the manual height (the fixed
// styles). Other components ask it for the UI units per screen pixel.
public class UIRoot : MonoBehaviour
{
    public enum Scaling
    {
        ScreenHeight,
        FixedHeight,
        FixedHeightAlt,
    }

    static BetterList<UIRoot> mRoots = new BetterList<UIRoot>();

    public static BetterList<UIRoot> list { get { return mRoots; } }

    public Scaling scalingStyle = Scaling.FixedHeight;
    public bool automatic = false;
    public int manualHeight = 720;
    public int minimumHeight = 320;
    public int maximumHeight = 1536;

    Transform mTrans;

    public int activeHeight { get { return ActiveHeight(Screen.height); } }

    public float pixelSizeAdjustment { get { return GetPixelSizeAdjustment(Screen.height); } }

    // The active height on a screen of that many pixels (taken as at least 2).
    public int ActiveHeight(int screenHeight)
    {
        int height = Mathf.Max(2, screenHeight);
        if (scalingStyle != Scaling.ScreenHeight)
            return manualHeight;
        if (height < minimumHeight)
            return minimumHeight;
        if (height > maximumHeight)
            return maximumHeight;
        return height;
    }

    // UI units per screen pixel on a screen of that many pixels (taken as at least 2).
    public float GetPixelSizeAdjustment(int height)
    {
        height = Mathf.Max(2, height);
        if (scalingStyle != Scaling.ScreenHeight)
            return (float)manualHeight / height;
        if (height < minimumHeight)
            return (float)minimumHeight / height;
        if (height > maximumHeight)
            return (float)maximumHeight / height;
        return 1f;
    }

    // The adjustment of the nearest root on the object or above it; 1 without one.
    public static float GetPixelSizeAdjustment(GameObject go)
    {
        UIRoot root = UITools.FindComponentUpwards<UIRoot>(go);
        return root != null ? root.pixelSizeAdjustment : 1f;
    }

    protected virtual void Awake()
    {
        mTrans = transform;
        mRoots.Add(this);
        UILayoutDump.AttachWhenRequested();
        if (automatic)
        {
            scalingStyle = Scaling.ScreenHeight;
            automatic = false;
        }
    }

    protected virtual void OnDestroy()
    {
        mRoots.Remove(this);
    }

    protected virtual void Start()
    {
        UICameraHeightFit fit = GetComponentInChildren<UICameraHeightFit>();
        if (fit != null)
        {
            fit.enabled = false;
            Camera cam = fit.camera;
            if (cam != null)
                cam.orthographicSize = 1f;
        }
        else
            UpdateScale();
    }

    protected virtual void Update()
    {
        UpdateScale();
    }

    void UpdateScale()
    {
        if (mTrans == null)
            return;
        float height = activeHeight;
        if (height <= 0f)
            return;
        float size = 2f / height;
        Vector3 scale = mTrans.localScale;
        if (Mathf.Abs(scale.x - size) > float.Epsilon || Mathf.Abs(scale.y - size) > float.Epsilon ||
            Mathf.Abs(scale.z - size) > float.Epsilon)
            mTrans.localScale = new Vector3(size, size, size);
    }

    // The message to every root's object and all below it, in list order, no receiver required.
    public static void Broadcast(string funcName)
    {
        for (int i = 0, imax = mRoots.size; i < imax; ++i)
        {
            UIRoot root = mRoots[i];
            if (root != null)
                root.BroadcastMessage(funcName, SendMessageOptions.DontRequireReceiver);
        }
    }

    // The same with one argument; a null argument sends nothing.
    public static void Broadcast(string funcName, object param)
    {
        if (param == null)
            return;
        for (int i = 0, imax = mRoots.size; i < imax; ++i)
        {
            UIRoot root = mRoots[i];
            if (root != null)
                root.BroadcastMessage(funcName, param, SendMessageOptions.DontRequireReceiver);
        }
    }
}
