using KorvaEngine;

// The one tooltip window: a label over a background sized around its text, placed at the
// pointer and kept on screen, faded in (sliding and shrinking into place) and out.
public class UITooltip : MonoBehaviour
{
    static UITooltip mInstance;

    public Camera uiCamera;
    public UILabel text;
    public UIWidget background;
    public float appearSpeed = 10f;
    public bool scalingTransitions = true;

    Transform mTrans;
    float mTarget = 0f;
    float mCurrent = 0f;
    Vector3 mPos;
    Vector3 mSize;
    UIWidget[] mWidgets;

    void Awake()
    {
        mInstance = this;
    }

    // Only the addressed window gives the place up: an older one closing must not leave the
    // newest unaddressed.
    void OnDestroy()
    {
        if (mInstance == this)
            mInstance = null;
    }

    void Start()
    {
        mTrans = transform;
        mWidgets = GetComponentsInChildren<UIWidget>();
        mPos = mTrans.localPosition;
        mSize = mTrans.localScale;
        if (uiCamera == null)
            uiCamera = UITools.FindCameraSeeingLayer(gameObject.layer);
        SetAlpha(0f);
    }

    void Update()
    {
        if (mCurrent == mTarget)
            return;
        mCurrent = Mathf.Lerp(mCurrent, mTarget, Time.deltaTime * appearSpeed);
        if (Mathf.Abs(mCurrent - mTarget) < 0.001f)
            mCurrent = mTarget;
        SetAlpha(mCurrent * mCurrent);
        if (scalingTransitions)
        {
            Vector3 offset = mSize * 0.25f;
            offset.y = -offset.y;
            Vector3 size = Vector3.one * (1.5f - mCurrent * 0.5f);
            Vector3 pos = Vector3.Lerp(mPos - offset, mPos, mCurrent);
            mTrans.localPosition = pos;
            mTrans.localScale = size;
        }
    }

    public void SetAlpha(float val)
    {
        if (mWidgets == null)
            return;
        for (int i = 0, imax = mWidgets.Length; i < imax; ++i)
        {
            UIWidget w = mWidgets[i];
            Color c = w.color;
            c.a = val;
            w.color = c;
        }
    }

    public void SetText(string tooltipText)
    {
        if (text == null || string.IsNullOrEmpty(tooltipText))
        {
            mTarget = 0f;
            return;
        }
        mTarget = 1f;
        text.text = tooltipText;
        mPos = Input.mousePosition;
        if (background != null)
        {
            Transform textTrans = text.cachedTransform;
            Vector3 offset = textTrans.localPosition;
            Vector3 textScale = textTrans.localScale;
            mSize = text.relativeSize;
            mSize.x *= textScale.x;
            mSize.y *= textScale.y;
            // The label's distance from the corner becomes the margin on both sides.
            Vector4 border = background.border;
            mSize.x += border.x + border.z + (offset.x - border.x) * 2f;
            mSize.y += border.y + border.w + (-offset.y - border.y) * 2f;
            mSize.z = 1f;
            background.cachedTransform.localScale = mSize;
        }
        // A screen with no size has no viewport point: the window stays where it was.
        if (uiCamera != null && (Screen.width <= 0 || Screen.height <= 0))
        {
            mPos = mTrans.localPosition;
        }
        else if (uiCamera != null)
        {
            mPos.x = Mathf.Clamp01(mPos.x / Screen.width);
            mPos.y = Mathf.Clamp01(mPos.y / Screen.height);
            // A window at the scene root is in world units.
            float parentScale = mTrans.parent != null ? mTrans.parent.lossyScale.y : 1f;
            float activeSize = uiCamera.orthographicSize / parentScale;
            float ratio = (Screen.height * 0.5f) / activeSize;
            Vector2 max = new Vector2(ratio * mSize.x / Screen.width, ratio * mSize.y / Screen.height);
            mPos.x = Mathf.Min(mPos.x, 1f - max.x);
            mPos.y = Mathf.Max(mPos.y, max.y);
            // The pointer has no depth: the window keeps its own, or it would sit on the camera's
            // plane, before a near clip plane in front of the camera.
            float depth = mTrans.localPosition.z;
            mTrans.position = uiCamera.ViewportToWorldPoint(mPos);
            mPos = mTrans.localPosition;
            mPos.x = Mathf.Round(mPos.x);
            mPos.y = Mathf.Round(mPos.y);
            mPos.z = depth;
            mTrans.localPosition = mPos;
        }
        else
        {
            if (mPos.x + mSize.x > Screen.width)
                mPos.x = Screen.width - mSize.x;
            if (mPos.y - mSize.y < 0f)
                mPos.y = mSize.y;
            mPos.x -= Screen.width * 0.5f;
            mPos.y -= Screen.height * 0.5f;
        }
    }

    public static void ShowText(string tooltipText)
    {
        if (mInstance != null)
            mInstance.SetText(tooltipText);
    }
}
