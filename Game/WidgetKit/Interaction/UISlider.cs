using KorvaEngine;

// A horizontal or vertical slider: its value (0..1, optionally in steps) scales a foreground bar
// or fills a filled sprite, and places an optional thumb at the bar's end. Presses and drags on
// its own box collider or on the thumb, the arrow keys and set_value change it; every change is
// announced while `current` names the slider.
public class UISlider : IgnoreTimeScale
{
    public enum Direction
    {
        Horizontal,
        Vertical,
    }

    public delegate void OnValueChange(float val);

    public static UISlider current;

    public Transform foreground;
    public Transform thumb;
    public GameObject eventReceiver;
    public string functionName = UILiterals.SliderValueMessage;
    public OnValueChange onValueChanged;
    public Direction direction = Direction.Horizontal;
    public int steps = 0;
    [SerializeField] float rawValue = 1f;
    [SerializeField] Vector2 mSize = Vector2.zero;
    [SerializeField] Vector2 mCenter = Vector2.zero;

    BoxCollider boxCollider;
    Transform ownTransform;
    Transform foregroundTransform;
    UIWidget foregroundWidget;
    UISprite foregroundSprite;
    bool initialized = false;

    public float value
    {
        get
        {
            float v = rawValue;
            if (steps > 1)
                v = Mathf.Round(v * (steps - 1)) / (steps - 1);
            return v;
        }
        set { SetValue(value, false); }
    }

    public Vector2 fullSize
    {
        get { return mSize; }
        set
        {
            if (mSize != value)
            {
                mSize = value;
                Refresh();
            }
        }
    }

    public Vector2 center { get { return mCenter; } set { mCenter = value; } }

    void Awake()
    {
        ownTransform = transform;
        boxCollider = collider as BoxCollider;
    }

    public void Init()
    {
        initialized = true;
        if (foreground != null)
        {
            foregroundWidget = foreground.GetComponent<UIWidget>();
            foregroundSprite = foregroundWidget as UISprite;
            foregroundTransform = foreground.transform;
            if (mSize == Vector2.zero)
                mSize = new Vector2(foreground.localScale.x, foreground.localScale.y);
            if (mCenter == Vector2.zero)
                mCenter = new Vector2(foreground.localPosition.x + foreground.localScale.x * 0.5f,
                                      foreground.localPosition.y + foreground.localScale.y * 0.5f);
        }
        else if (boxCollider != null)
        {
            if (mSize == Vector2.zero)
                mSize = new Vector2(boxCollider.size.x, boxCollider.size.y);
            if (mCenter == Vector2.zero)
                mCenter = new Vector2(boxCollider.center.x, boxCollider.center.y);
        }
    }

    protected override void Start()
    {
        base.Start();
        Init();
        if (Application.isPlaying && thumb != null && thumb.collider != null)
        {
            UIEventListener listener = UIEventListener.Get(thumb.gameObject);
            listener.onPress += ThumbPressed;
            listener.onDrag += ThumbDragged;
        }
        SetValue(rawValue, true);
    }

    void OnPress(bool pressed)
    {
        if (enabled && pressed && UICamera.currentTouchID != -100)
            DragToPointer();
    }

    void OnDrag(Vector2 delta)
    {
        if (enabled)
            DragToPointer();
    }

    void ThumbPressed(GameObject go, bool pressed)
    {
        if (enabled && pressed)
            DragToPointer();
    }

    void ThumbDragged(GameObject go, Vector2 delta)
    {
        if (enabled)
            DragToPointer();
    }

    void OnKey(KeyCode key)
    {
        if (!enabled)
            return;
        float step = steps > 1 ? 1f / (steps - 1) : 0.125f;
        if (direction == Direction.Horizontal)
        {
            if (key == KeyCode.LeftArrow)
                SetValue(rawValue - step, false);
            else if (key == KeyCode.RightArrow)
                SetValue(rawValue + step, false);
        }
        else
        {
            if (key == KeyCode.DownArrow)
                SetValue(rawValue - step, false);
            else if (key == KeyCode.UpArrow)
                SetValue(rawValue + step, false);
        }
    }

    // The value under the current touch, measured from the start corner of the slider's area.
    public void DragToPointer()
    {
        if (boxCollider == null || UICamera.currentCamera == null || UICamera.currentTouch == null)
            return;
        UICamera.currentTouch.clickNotification = UICamera.ClickNotification.None;
        Ray ray = UICamera.currentCamera.ScreenPointToRay(new Vector3(UICamera.currentTouch.pos.x, UICamera.currentTouch.pos.y, 0f));
        var plane = new Plane(ownTransform.rotation * Vector3.back, ownTransform.position);
        float dist;
        if (!plane.Raycast(ray, out dist))
            return;
        Vector3 cursor = ownTransform.InverseTransformPoint(ray.GetPoint(dist));
        Vector3 start = new Vector3(mCenter.x - mSize.x * 0.5f, mCenter.y - mSize.y * 0.5f, 0f);
        Vector3 d = cursor - start;
        // A zero length on the slider's axis has no position to map: the value stays.
        float length = direction == Direction.Horizontal ? mSize.x : mSize.y;
        if (length == 0f)
            return;
        SetValue((direction == Direction.Horizontal ? d.x : d.y) / length, false);
    }

    public void Refresh()
    {
        SetValue(rawValue, true);
    }

    public void SetValue(float input, bool force)
    {
        if (!initialized)
            Init();
        // Never store NaN: it would stick (every comparison with it fails).
        if (float.IsNaN(input))
            return;
        float v = Mathf.Clamp01(input);
        if (v < 0.001f)
            v = 0f;
        float before = value;
        rawValue = v;
        float after = value;
        if (!force && before == after)
            return;

        Vector3 extent = new Vector3(mSize.x, mSize.y, 0f);
        if (direction == Direction.Horizontal)
            extent.x *= after;
        else
            extent.y *= after;

        bool filled = foregroundSprite != null && foregroundSprite.type == UISprite.Type.Filled;
        if (filled)
        {
            foregroundSprite.fillAmount = after;
        }
        else if (foreground != null)
        {
            foregroundTransform.localScale = extent;
            if (foregroundWidget != null)
            {
                if (after > 0.001f)
                {
                    foregroundWidget.enabled = true;
                    foregroundWidget.MarkAsChanged();
                }
                else
                {
                    foregroundWidget.enabled = false;
                }
            }
        }

        if (thumb != null)
        {
            Vector3 pos = thumb.localPosition;
            if (filled)
            {
                if (foregroundSprite.fillDirection == UISprite.FillDirection.Horizontal)
                    pos.x = foregroundSprite.invert ? mSize.x - extent.x : extent.x;
                else if (foregroundSprite.fillDirection == UISprite.FillDirection.Vertical)
                    pos.y = foregroundSprite.invert ? mSize.y - extent.y : extent.y;
            }
            else if (direction == Direction.Horizontal)
            {
                pos.x = extent.x;
            }
            else
            {
                pos.y = extent.y;
            }
            thumb.localPosition = pos;
        }

        current = this;
        if (eventReceiver != null && !string.IsNullOrEmpty(functionName) && Application.isPlaying)
            eventReceiver.SendMessage(functionName, after, SendMessageOptions.DontRequireReceiver);
        if (onValueChanged != null)
            onValueChanged(after);
        current = null;
    }
}
