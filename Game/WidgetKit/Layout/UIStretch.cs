using KorvaEngine;

// Sets its object's local scale from the size of a container: a panel's clip area, a widget, or
// the screen as a UI camera sees it (in UI units through the root). Along one or both axes, by
// the height, or filling or fitting the container while keeping a stated aspect ratio.
public class UIStretch : MonoBehaviour
{
    public enum Style
    {
        None,
        Horizontal,
        Vertical,
        Both,
        ByHeight,
        FillKeepAspect,
        FitKeepAspect,
    }

    public Camera uiCamera;
    public UIWidget widgetContainer;
    public UIPanel panelContainer;
    Transform mTrans;
    UIRoot mRoot;
    Animation mAnim;
    public Style style = Style.None;
    public bool runOnlyOnce = false;
    public Vector2 relativeSize = Vector2.one;
    public Vector2 initialSize = Vector2.one;
    Rect mRect;

    void Awake()
    {
        mAnim = animation;
        mRect = new Rect();
        mTrans = transform;
    }

    void Start()
    {
        if (uiCamera == null)
            uiCamera = UITools.FindCameraSeeingLayer(gameObject.layer);
        mRoot = UITools.FindComponentUpwards<UIRoot>(gameObject);
        Update();
    }

    void Update()
    {
        if (mAnim != null && mAnim.isPlaying)
            return;
        if (style == Style.None)
            return;

        float adjustment = 1f;
        if (panelContainer != null)
        {
            if (panelContainer.clipping == UIDrawCall.Clipping.None)
            {
                // A screen with no size yet is no container: a scale of 0 would be kept, and a
                // run-once stretch would leave with it. A later frame stretches.
                if (Screen.width <= 0 || Screen.height <= 0)
                    return;
                mRect.xMin = -Screen.width * 0.5f;
                mRect.yMin = -Screen.height * 0.5f;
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
            mRect = UIAnchor.WidgetRect(widgetContainer);
        }
        else if (uiCamera != null)
        {
            Rect pixels = uiCamera.pixelRect;
            // A camera on a screen with no size yet sees no rectangle: wait, as above.
            if (pixels.width <= 0f || pixels.height <= 0f)
                return;
            mRect = pixels;
            if (mRoot != null)
                adjustment = mRoot.pixelSizeAdjustment;
        }
        else
        {
            return;
        }

        float rectWidth = mRect.width;
        float rectHeight = mRect.height;
        if (adjustment != 1f && rectHeight > 1f)
        {
            float scale = mRoot.activeHeight / rectHeight;
            rectWidth *= scale;
            rectHeight *= scale;
        }

        Vector3 size = mTrans.localScale;
        if (style == Style.Both || style == Style.Horizontal)
            size.x = relativeSize.x * rectWidth;
        if (style == Style.Both || style == Style.Vertical)
            size.y = relativeSize.y * rectHeight;
        if (style == Style.ByHeight)
        {
            size.x = relativeSize.x * rectHeight;
            size.y = relativeSize.y * rectHeight;
        }
        else if (style == Style.FillKeepAspect || style == Style.FitKeepAspect)
        {
            float screenRatio = rectWidth / rectHeight;
            float imageRatio = initialSize.x / initialSize.y;
            bool widthLimited = style == Style.FillKeepAspect ? imageRatio < screenRatio : imageRatio > screenRatio;
            if (widthLimited)
            {
                size.x = rectWidth;
                size.y = initialSize.y * (rectWidth / initialSize.x);
            }
            else
            {
                size.x = initialSize.x * (rectHeight / initialSize.y);
                size.y = rectHeight;
            }
        }

        if (mTrans.localScale != size)
            mTrans.localScale = size;
        if (runOnlyOnce && Application.isPlaying)
            Destroy(this);
    }
}
