using KorvaEngine;

// The component on every camera whose objects react to input, and the registry all of them
// share: the list ordered by camera depth, the lookup of the one that draws a layer, and the
// choice of the one that handles events for the whole program. The event routing that runs on
// the handling component comes on top of these settings.
public class UICamera : MonoBehaviour
{
    public string scrollAxisName = "Mouse ScrollWheel";
    public string verticalAxisName = "Vertical";
    public string horizontalAxisName = "Horizontal";
    Camera mCam;
    public bool useMouse = true;
    public bool useTouch = true;
    public bool allowMultiTouch = true;
    public bool useKeyboard = true;
    public bool useController = true;
    public bool stickyPress = true;
    public LayerMask eventReceiverMask = -1;
    public bool clipRaycasts = true;
    public float tooltipDelay = 1f;
    public bool stickyTooltip = true;
    public float mouseDragThreshold = 4f;
    public float mouseClickThreshold = 10f;
    public float touchDragThreshold = 40f;
    public float touchClickThreshold = 40f;
    public float rangeDistance = -1f;
    public KeyCode submitKey0 = KeyCode.Return;
    public KeyCode submitKey1 = KeyCode.JoystickButton0;
    public KeyCode cancelKey0 = KeyCode.Escape;
    public KeyCode cancelKey1 = KeyCode.JoystickButton1;
    bool mIsEditor = false;

    static BetterList<UICamera> mList = new BetterList<UICamera>();
    static BetterList<UICamera>.CompareFunc sHighestDepthFirst = CompareFunc;

    public static UICamera eventHandler
    {
        get
        {
            for (int i = 0; i < mList.size; ++i)
            {
                UICamera cam = mList.buffer[i];
                if (cam != null && cam.enabled && UITools.IsActiveInScene(cam.gameObject))
                    return cam;
            }
            return null;
        }
    }

    public static Camera mainCamera
    {
        get
        {
            UICamera handler = eventHandler;
            return handler != null ? handler.cachedCamera : null;
        }
    }

    public static UICamera FindCameraForLayer(int layer)
    {
        int mask = 1 << layer;
        for (int i = 0; i < mList.size; ++i)
        {
            UICamera cam = mList.buffer[i];
            Camera uc = cam != null ? cam.cachedCamera : null;
            if (uc != null && (uc.cullingMask & mask) != 0)
                return cam;
        }
        return null;
    }

    public static int CompareFunc(UICamera a, UICamera b)
    {
        if (a.cachedCamera.depth < b.cachedCamera.depth)
            return 1;
        if (a.cachedCamera.depth > b.cachedCamera.depth)
            return -1;
        return 0;
    }

    public Camera cachedCamera
    {
        get
        {
            if (mCam == null)
                mCam = camera;
            return mCam;
        }
    }

    public bool handlesEvents { get { return eventHandler == this; } }

    // The mouse is processed with touch on even when the mouse is off, on the platforms that
    // stand for the editor.
    public bool isEditor { get { return mIsEditor; } }

    void Awake()
    {
        mList.Add(this);
        cachedCamera.eventMask = 0;
        int platform = (int)Application.platform;
        mIsEditor = platform == 0 || platform == 7;
        if (eventReceiverMask == -1)
            eventReceiverMask = cachedCamera.cullingMask;
    }

    void Start()
    {
        mList.Sort(sHighestDepthFirst);
    }

    void OnDestroy()
    {
        mList.Remove(this);
    }
}
