using System.Collections.Generic;
using KorvaEngine;

// The kit's event system, on every camera whose objects react to input. All of them share one
// registry ordered by camera depth; the first enabled and active one handles events for the
// whole program: it casts touches, the mouse and the keyboard/controller press through every
// registered camera, follows each through press, drag, click and drop, and sends the named
// event messages to the objects involved (no receiver required).
public class UICamera : MonoBehaviour
{
    public enum ClickNotification
    {
        None,
        Always,
        BasedOnDelta,
    }

    // The state of one touch, mouse button or the keyboard/controller press.
    public class MouseOrTouch
    {
        public Camera pressedCam;
        public GameObject current;
        public GameObject pressed;
        public GameObject dragged;
        public Vector2 pos;
        public Vector2 delta;
        public Vector2 totalDelta;
        // Never within the double-click time of a first click, however early it comes.
        public float clickTime = float.NegativeInfinity;
        public ClickNotification clickNotification = ClickNotification.Always;
        public bool touchBegan = true;
        public bool pressStarted;
        public bool dragStarted;
    }

    public class Highlighted
    {
        public GameObject go;
        public int counter;
    }

    public delegate void OnCustomInput();

    const float DoubleClickSeconds = 0.35f;
    const float AxisThreshold = 0.75f;
    const float AxisRepeatSeconds = 0.25f;

    public static bool showTooltips = true;
    public static Vector2 lastTouchPosition = Vector2.zero;
    public static RaycastHit lastHit;
    public static UICamera current;
    public static Camera currentCamera;
    public static int currentTouchID = -1;
    public static MouseOrTouch currentTouch;
    // Set while the selected object carries a text input.
    public static bool inputHasFocus = false;
    public static GameObject genericEventHandler;
    public static GameObject fallThrough;
    static List<Highlighted> mHighlighted = new List<Highlighted>();
    static GameObject mSel;
    static MouseOrTouch[] mMouse = { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
    static MouseOrTouch mController = new MouseOrTouch();
    static float mNextEvent = 0f;
    static Dictionary<int, MouseOrTouch> mTouches = new Dictionary<int, MouseOrTouch>();
    static GameObject mHover;
    public static GameObject hoveredObject;
    static RaycastHit mEmpty = new RaycastHit();
    public static OnCustomInput onCustomInput;

    public string scrollAxisName = "Mouse ScrollWheel";
    public string verticalAxisName = "Vertical";
    public string horizontalAxisName = "Horizontal";
    GameObject mTooltip;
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
    float mTooltipTime = 0f;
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


    public static GameObject selectedObject
    {
        get { return mSel; }
        set
        {
            if (mSel == value)
                return;
            if (mSel != null)
            {
                UICamera uicam = FindCameraForLayer(mSel.layer);
                if (uicam != null)
                {
                    current = uicam;
                    currentCamera = uicam.mCam;
                    Notify(mSel, "OnSelect", false);
                    if (uicam.useController || uicam.useKeyboard)
                        Highlight(mSel, false);
                    current = null;
                }
            }
            mSel = value;
            if (mSel != null)
            {
                UICamera uicam = FindCameraForLayer(mSel.layer);
                if (uicam != null)
                {
                    current = uicam;
                    currentCamera = uicam.mCam;
                    if (uicam.useController || uicam.useKeyboard)
                        Highlight(mSel, true);
                    Notify(mSel, "OnSelect", true);
                    current = null;
                }
            }
        }
    }

    // Records that hold a pressed (or dragged) object: every touch, the mouse buttons and the
    // keyboard/controller press.
    public static int touchCount { get { return CountHolding(false); } }

    public static int dragCount { get { return CountHolding(true); } }

    static int CountHolding(bool dragged)
    {
        int count = 0;
        foreach (MouseOrTouch touch in mTouches.Values)
            if ((dragged ? touch.dragged : touch.pressed) != null)
                ++count;
        for (int i = 0; i < mMouse.Length; ++i)
            if ((dragged ? mMouse[i].dragged : mMouse[i].pressed) != null)
                ++count;
        if ((dragged ? mController.dragged : mController.pressed) != null)
            ++count;
        return count;
    }

    public static bool IsHighlighted(GameObject go)
    {
        for (int i = mHighlighted.Count - 1; i >= 0; --i)
            if (mHighlighted[i].go == go)
                return true;
        return false;
    }

    // Mouse hover and keyboard/controller selection share one count per object, so the object
    // gets one OnHover(true) and keeps it until both are gone.
    static void Highlight(GameObject go, bool highlighted)
    {
        if (go == null)
            return;
        for (int i = mHighlighted.Count - 1; i >= 0; --i)
        {
            Highlighted hl = mHighlighted[i];
            if (hl == null || hl.go == null)
            {
                mHighlighted.RemoveAt(i);
                continue;
            }
            if (hl.go != go)
                continue;
            if (highlighted)
            {
                ++hl.counter;
            }
            else if (--hl.counter < 1)
            {
                mHighlighted.Remove(hl);
                Notify(go, "OnHover", false);
            }
            return;
        }
        if (highlighted)
        {
            var hl = new Highlighted();
            hl.go = go;
            hl.counter = 1;
            mHighlighted.Add(hl);
            Notify(go, "OnHover", true);
        }
    }

    public static void Notify(GameObject go, string funcName, object obj)
    {
        if (go == null)
            return;
        go.SendMessage(funcName, obj, SendMessageOptions.DontRequireReceiver);
        if (genericEventHandler != null && genericEventHandler != go)
            genericEventHandler.SendMessage(funcName, obj, SendMessageOptions.DontRequireReceiver);
    }

    public static MouseOrTouch GetTouch(int id)
    {
        MouseOrTouch touch;
        if (!mTouches.TryGetValue(id, out touch))
        {
            touch = new MouseOrTouch();
            touch.touchBegan = true;
            mTouches.Add(id, touch);
        }
        return touch;
    }

    public static void RemoveTouch(int id)
    {
        mTouches.Remove(id);
    }

    public static int CompareHits(RaycastHit a, RaycastHit b)
    {
        return a.distance.CompareTo(b.distance);
    }

    static System.Comparison<RaycastHit> sNearestFirst = CompareHits;

    // A hit counts only inside the clip area of the panel it belongs to.
    public static bool IsVisible(ref RaycastHit hit)
    {
        UIPanel panel = UITools.FindComponentUpwards<UIPanel>(hit.collider.gameObject);
        return panel == null || panel.IsVisible(hit.point);
    }

    public static bool Raycast(Vector3 inPos, ref RaycastHit hit)
    {
        for (int i = 0; i < mList.size; ++i)
        {
            UICamera cam = mList.buffer[i];
            if (!cam.enabled || !UITools.IsActiveInScene(cam.gameObject))
                continue;
            currentCamera = cam.cachedCamera;
            Vector3 pos = currentCamera.ScreenToViewportPoint(inPos);
            if (float.IsNaN(pos.x) || float.IsNaN(pos.y) || pos.x < 0f || pos.x > 1f || pos.y < 0f || pos.y > 1f)
                continue;
            Ray ray = currentCamera.ScreenPointToRay(inPos);
            int mask = currentCamera.cullingMask & (int)cam.eventReceiverMask;
            float dist = cam.rangeDistance > 0f ? cam.rangeDistance : currentCamera.farClipPlane - currentCamera.nearClipPlane;
            if (cam.clipRaycasts)
            {
                RaycastHit[] hits = Physics.RaycastAll(ray, dist, mask);
                if (hits.Length > 1)
                {
                    System.Array.Sort(hits, sNearestFirst);
                    for (int b = 0; b < hits.Length; ++b)
                    {
                        if (IsVisible(ref hits[b]))
                        {
                            hit = hits[b];
                            return true;
                        }
                    }
                }
                else if (hits.Length == 1 && IsVisible(ref hits[0]))
                {
                    hit = hits[0];
                    return true;
                }
                continue;
            }
            if (Physics.Raycast(ray, out hit, dist, mask))
                return true;
        }
        hit = mEmpty;
        return false;
    }

    // The object under a screen position: the hit one, else the stand-ins for nothing hit.
    static GameObject PickAt(Vector3 position)
    {
        if (Raycast(position, ref lastHit))
            return lastHit.collider.gameObject;
        return fallThrough != null ? fallThrough : genericEventHandler;
    }

    void Awake()
    {
        mList.Add(this);
        cachedCamera.eventMask = 0;
        int platform = (int)Application.platform;
        if (platform == 11 || platform == 8 || platform == 21 || platform == 22)
        {
            useMouse = false;
            useTouch = true;
            if (platform == 8)
            {
                useKeyboard = false;
                useController = false;
            }
        }
        else if (platform == 9 || platform == 10)
        {
            useMouse = false;
            useTouch = false;
            useKeyboard = false;
            useController = true;
        }
        else if (platform == 7 || platform == 0)
        {
            mIsEditor = true;
        }
        Vector3 mouse = Input.mousePosition;
        mMouse[0].pos = new Vector2(mouse.x, mouse.y);
        lastTouchPosition = mMouse[0].pos;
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

    void OnApplicationQuit()
    {
        mHighlighted.Clear();
    }

    // The engine's physics step.
    void FixedUpdate()
    {
        FixedStepHover();
    }

    void FixedStepHover()
    {
        if (!useMouse || !Application.isPlaying || !handlesEvents)
            return;
        hoveredObject = PickAt(Input.mousePosition);
        for (int i = 0; i < 3; ++i)
            mMouse[i].current = hoveredObject;
    }

    void Update()
    {
        if (!Application.isPlaying || !handlesEvents)
            return;
        current = this;
        if (useMouse || (useTouch && mIsEditor))
            ProcessMouse();
        if (useTouch)
            ProcessTouches();
        if (onCustomInput != null)
            onCustomInput();
        if (useMouse && mSel != null && ((cancelKey0 != KeyCode.None && Input.GetKeyDown(cancelKey0)) ||
                                         (cancelKey1 != KeyCode.None && Input.GetKeyDown(cancelKey1))))
            selectedObject = null;
        if (mSel != null)
        {
            string input = Input.inputString;
            if (useKeyboard && Input.GetKeyDown(KeyCode.Delete))
                input += "\b";
            if (input.Length > 0)
            {
                if (!stickyTooltip && mTooltip != null)
                    ShowTooltip(false);
                Notify(mSel, "OnInput", input);
            }
        }
        else
        {
            inputHasFocus = false;
        }
        if (mSel != null)
            ProcessOthers();
        if (useMouse && mHover != null)
        {
            float scroll = !string.IsNullOrEmpty(scrollAxisName) ? Input.GetAxis(scrollAxisName) : 0f;
            if (scroll != 0f)
                Notify(mHover, "OnScroll", scroll);
            if (showTooltips && mTooltipTime != 0f &&
                (mTooltipTime < Time.realtimeSinceStartup || Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift)))
            {
                mTooltip = mHover;
                ShowTooltip(true);
            }
        }
        current = null;
    }

    void HideTooltip()
    {
        if (mTooltip != null)
            ShowTooltip(false);
    }

    public void ProcessMouse()
    {
        bool updateRaycast = useMouse && Time.timeScale < 0.9f;
        if (!updateRaycast)
        {
            for (int i = 0; i < 3; ++i)
            {
                if (Input.GetMouseButton(i) || Input.GetMouseButtonUp(i))
                {
                    updateRaycast = true;
                    break;
                }
            }
        }
        Vector3 mouse = Input.mousePosition;
        mMouse[0].pos = new Vector2(mouse.x, mouse.y);
        mMouse[0].delta = mMouse[0].pos - lastTouchPosition;
        bool posChanged = mMouse[0].delta.sqrMagnitude >= 1e-10f;
        lastTouchPosition = mMouse[0].pos;
        if (updateRaycast)
        {
            hoveredObject = PickAt(mouse);
            mMouse[0].current = hoveredObject;
        }
        for (int i = 1; i < 3; ++i)
        {
            mMouse[i].pos = mMouse[0].pos;
            mMouse[i].delta = mMouse[0].delta;
            mMouse[i].current = mMouse[0].current;
        }
        bool isPressed = false;
        for (int i = 0; i < 3; ++i)
        {
            if (Input.GetMouseButton(i))
            {
                isPressed = true;
                break;
            }
        }
        if (isPressed)
        {
            mTooltipTime = 0f;
        }
        else if (useMouse && posChanged && (!stickyTooltip || mHover != mMouse[0].current))
        {
            if (mTooltipTime != 0f)
                mTooltipTime = Time.realtimeSinceStartup + tooltipDelay;
            else
                HideTooltip();
        }
        if (useMouse && !isPressed && mHover != null && mHover != mMouse[0].current)
        {
            HideTooltip();
            Highlight(mHover, false);
            mHover = null;
        }
        if (useMouse)
        {
            for (int i = 0; i < 3; ++i)
            {
                bool pressed = Input.GetMouseButtonDown(i);
                bool unpressed = Input.GetMouseButtonUp(i);
                currentTouch = mMouse[i];
                currentTouchID = -1 - i;
                if (pressed)
                    currentTouch.pressedCam = currentCamera;
                else if (currentTouch.pressed != null)
                    currentCamera = currentTouch.pressedCam;
                ProcessTouch(pressed, unpressed);
            }
            currentTouch = null;
        }
        if (useMouse && !isPressed && mHover != mMouse[0].current)
        {
            mTooltipTime = Time.realtimeSinceStartup + tooltipDelay;
            mHover = mMouse[0].current;
            Highlight(mHover, true);
        }
    }

    public void ProcessTouches()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch input = Input.GetTouch(i);
            currentTouchID = allowMultiTouch ? input.fingerId : 1;
            currentTouch = GetTouch(currentTouchID);
            bool pressed = input.phase == TouchPhase.Began || currentTouch.touchBegan;
            bool unpressed = input.phase == TouchPhase.Ended || input.phase == TouchPhase.Canceled;
            currentTouch.touchBegan = false;
            currentTouch.delta = pressed ? Vector2.zero : input.position - currentTouch.pos;
            currentTouch.pos = input.position;
            hoveredObject = PickAt(currentTouch.pos);
            currentTouch.current = hoveredObject;
            lastTouchPosition = currentTouch.pos;
            if (pressed)
                currentTouch.pressedCam = currentCamera;
            else if (currentTouch.pressed != null)
                currentCamera = currentTouch.pressedCam;
            if (input.tapCount > 1)
                currentTouch.clickTime = Time.realtimeSinceStartup;
            ProcessTouch(pressed, unpressed);
            if (unpressed)
                RemoveTouch(currentTouchID);
            currentTouch = null;
            if (!allowMultiTouch)
                break;
        }
    }

    public void ProcessOthers()
    {
        currentTouchID = -100;
        currentTouch = mController;
        inputHasFocus = mSel != null && mSel.GetComponent<UIInput>() != null;
        bool submitKeyDown = (submitKey0 != KeyCode.None && Input.GetKeyDown(submitKey0)) ||
                             (submitKey1 != KeyCode.None && Input.GetKeyDown(submitKey1));
        bool submitKeyUp = (submitKey0 != KeyCode.None && Input.GetKeyUp(submitKey0)) ||
                           (submitKey1 != KeyCode.None && Input.GetKeyUp(submitKey1));
        if (submitKeyDown || submitKeyUp)
        {
            currentTouch.current = mSel;
            ProcessTouch(submitKeyDown, submitKeyUp);
            currentTouch.current = null;
        }
        int vertical = 0;
        int horizontal = 0;
        if (useKeyboard)
        {
            if (inputHasFocus)
            {
                vertical += GetDirection(KeyCode.UpArrow, KeyCode.DownArrow);
                horizontal += GetDirection(KeyCode.RightArrow, KeyCode.LeftArrow);
            }
            else
            {
                vertical += GetDirection(KeyCode.W, KeyCode.UpArrow, KeyCode.S, KeyCode.DownArrow);
                horizontal += GetDirection(KeyCode.D, KeyCode.RightArrow, KeyCode.A, KeyCode.LeftArrow);
            }
        }
        if (useController)
        {
            if (!string.IsNullOrEmpty(verticalAxisName))
                vertical += GetDirection(verticalAxisName);
            if (!string.IsNullOrEmpty(horizontalAxisName))
                horizontal += GetDirection(horizontalAxisName);
        }
        if (vertical != 0)
            Notify(mSel, "OnKey", vertical > 0 ? KeyCode.UpArrow : KeyCode.DownArrow);
        if (horizontal != 0)
            Notify(mSel, "OnKey", horizontal > 0 ? KeyCode.RightArrow : KeyCode.LeftArrow);
        if (useKeyboard && Input.GetKeyDown(KeyCode.Tab))
            Notify(mSel, "OnKey", KeyCode.Tab);
        if (cancelKey0 != KeyCode.None && Input.GetKeyDown(cancelKey0))
            Notify(mSel, "OnKey", KeyCode.Escape);
        if (cancelKey1 != KeyCode.None && Input.GetKeyDown(cancelKey1))
            Notify(mSel, "OnKey", KeyCode.Escape);
        currentTouch = null;
    }

    static int GetDirection(KeyCode up, KeyCode down)
    {
        if (Input.GetKeyDown(up))
            return 1;
        if (Input.GetKeyDown(down))
            return -1;
        return 0;
    }

    static int GetDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1)
    {
        if (Input.GetKeyDown(up0) || Input.GetKeyDown(up1))
            return 1;
        if (Input.GetKeyDown(down0) || Input.GetKeyDown(down1))
            return -1;
        return 0;
    }

    // Both axes share one timer: at most one navigation step per repeat interval together.
    static int GetDirection(string axis)
    {
        float time = Time.realtimeSinceStartup;
        if (mNextEvent < time)
        {
            float val = Input.GetAxis(axis);
            if (val > AxisThreshold)
            {
                mNextEvent = time + AxisRepeatSeconds;
                return 1;
            }
            if (val < -AxisThreshold)
            {
                mNextEvent = time + AxisRepeatSeconds;
                return -1;
            }
        }
        return 0;
    }

    public void ProcessTouch(bool pressed, bool unpressed)
    {
        bool isMouse = currentTouch == mMouse[0] || currentTouch == mMouse[1] || currentTouch == mMouse[2];
        float drag = isMouse ? mouseDragThreshold : touchDragThreshold;
        float click = isMouse ? mouseClickThreshold : touchClickThreshold;
        if (pressed)
        {
            HideTooltip();
            currentTouch.pressStarted = true;
            Notify(currentTouch.pressed, "OnPress", false);
            currentTouch.pressed = currentTouch.current;
            currentTouch.dragged = currentTouch.current;
            currentTouch.clickNotification = isMouse ? ClickNotification.BasedOnDelta : ClickNotification.Always;
            currentTouch.totalDelta = Vector2.zero;
            currentTouch.dragStarted = false;
            Notify(currentTouch.pressed, "OnPress", true);
            if (currentTouch.pressed != mSel)
            {
                HideTooltip();
                selectedObject = null;
            }
        }
        else
        {
            if (!stickyPress && !unpressed && currentTouch.pressStarted && currentTouch.pressed != hoveredObject)
            {
                Notify(currentTouch.pressed, "OnPress", false);
                currentTouch.pressed = hoveredObject;
                Notify(currentTouch.pressed, "OnPress", true);
            }
            if (currentTouch.pressed != null && currentTouch.delta.magnitude != 0f)
            {
                currentTouch.totalDelta += currentTouch.delta;
                float mag = currentTouch.totalDelta.magnitude;
                if (!currentTouch.dragStarted && mag > drag)
                {
                    currentTouch.dragStarted = true;
                    currentTouch.delta = currentTouch.totalDelta;
                }
                if (currentTouch.dragStarted)
                {
                    HideTooltip();
                    bool isDisabled = currentTouch.clickNotification == ClickNotification.None;
                    Notify(currentTouch.dragged, "OnDrag", currentTouch.delta);
                    if (isDisabled)
                        currentTouch.clickNotification = ClickNotification.None;
                    else if (currentTouch.clickNotification == ClickNotification.BasedOnDelta && mag > click)
                        currentTouch.clickNotification = ClickNotification.None;
                }
            }
        }
        if (!unpressed)
            return;
        currentTouch.pressStarted = false;
        HideTooltip();
        if (currentTouch.pressed == null)
            return;
        Notify(currentTouch.pressed, "OnPress", false);
        if (useMouse && currentTouch.pressed == mHover)
            Notify(currentTouch.pressed, "OnHover", true);
        if (currentTouch.dragged == currentTouch.current ||
            (currentTouch.clickNotification != ClickNotification.None && currentTouch.totalDelta.magnitude < drag))
        {
            if (currentTouch.pressed != mSel)
            {
                mSel = currentTouch.pressed;
                Notify(currentTouch.pressed, "OnSelect", true);
            }
            if (currentTouch.clickNotification != ClickNotification.None)
            {
                float time = Time.realtimeSinceStartup;
                Notify(currentTouch.pressed, "OnClick", null);
                if (currentTouch.clickTime + DoubleClickSeconds > time)
                    Notify(currentTouch.pressed, "OnDoubleClick", null);
                currentTouch.clickTime = time;
            }
        }
        else
        {
            Notify(currentTouch.current, "OnDrop", currentTouch.dragged);
        }
        currentTouch.dragStarted = false;
        currentTouch.pressed = null;
        currentTouch.dragged = null;
    }

    public void ShowTooltip(bool val)
    {
        mTooltipTime = 0f;
        Notify(mTooltip, "OnTooltip", val);
        if (!val)
            mTooltip = null;
    }
}
