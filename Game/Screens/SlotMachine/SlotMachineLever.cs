using System;
using System.Globalization;
using KorvaEngine;

// The slot machine's lever: a finger drags the handle from its rest point toward its pulled
// point; released at 0.65 of the travel or more it pulls (a spin), below it only springs back.
public class SlotMachineLever : GameBehaviour
{
    public GameObject handle;
    // Maps the finger to world space; when unset (a prefab cannot name the scene's camera), the UI
    // camera that draws the lever's layer.
    public Camera touchCamera;
    // Shown for the free ticket option (0), the price for the others.
    public GameObject priceFreeObject;
    public GameObject priceObject;
    public UILabel priceLabel;
    public Transform restPoint;
    public Transform pulledPoint;
    public AudioClip clickClip;
    public AudioClip pullClip;
    public float returnTime = 0.5f;
    public float pullThreshold = 0.65f;
    // A click sounds each time the pull passes a multiple of this share of the travel.
    public float clickStep = 0.15f;

    Transform handleTransform;
    Action onPress;
    Action onRelease;
    Action onPull;
    bool leverEnabled;
    bool dragging;
    float travel;
    Vector3 dragStart;
    float pullRatio;

    void Start()
    {
        if (touchCamera == null)
        {
            UICamera uiCamera = UICamera.FindCameraForLayer(gameObject.layer);
            if (uiCamera != null)
                touchCamera = uiCamera.cachedCamera;
            else
                Debug.LogWarning("slot machine lever: no camera draws its layer; touches are taken as world points");
        }
        if (handle != null)
            handleTransform = handle.transform;
        if (restPoint != null && pulledPoint != null)
            travel = pulledPoint.position.y - restPoint.position.y;
    }

    public bool IsEnabled() { return leverEnabled; }
    public bool IsDragging() { return dragging; }
    public float GetPullRatio() { return pullRatio; }

    void Update()
    {
        HandleTouch();
        Drag();
    }

    void HandleTouch()
    {
        if (!leverEnabled)
            return;
        if (dragging)
        {
            if (!TouchInput.IsTouching())
                Release(true);
            return;
        }
        if (!TouchInput.AnyTouchBegan() || handle == null)
            return;
        RaycastHit hit = new RaycastHit();
        if (UICamera.Raycast(TouchInput.GetTouchPosition(), ref hit) && hit.collider != null &&
            hit.collider.gameObject == handle)
            BeginDrag();
    }

    void BeginDrag()
    {
        dragging = true;
        dragStart = TouchToWorld();
        if (onPress != null)
            onPress();
    }

    Vector3 TouchToWorld()
    {
        Vector3 screen = TouchInput.GetTouchPosition();
        return touchCamera != null ? touchCamera.ScreenToWorldPoint(screen) : screen;
    }

    void Drag()
    {
        if (!dragging || handleTransform == null || restPoint == null || pulledPoint == null)
            return;
        float previous = pullRatio;
        // A lever without travel cannot be pulled.
        pullRatio = travel != 0f ? Mathf.Clamp01((TouchToWorld().y - dragStart.y) / travel) : 0f;
        handleTransform.localPosition = restPoint.localPosition + (pulledPoint.localPosition - restPoint.localPosition) * pullRatio;
        if (clickStep > 0f && Mathf.FloorToInt(previous / clickStep) < Mathf.FloorToInt(pullRatio / clickStep))
            SoundManager.PlayOnce(clickClip);
    }

    // canPull: false when the lever is being disabled, which only sends the handle back; the
    // ratio of the last pull would otherwise replay the pull clip on every disabling of a spin.
    void Release(bool canPull)
    {
        dragging = false;
        if (handle != null && restPoint != null)
            Tween.MoveTo(handle, restPoint.position, returnTime);
        if (onRelease != null)
            onRelease();
        if (canPull && pullRatio >= pullThreshold)
            Pull();
    }

    void Pull()
    {
        SoundManager.PlayOnce(pullClip);
        if (onPull != null)
            onPull();
    }

    public void Enable(Action press, Action release, Action pull)
    {
        onPress = press;
        onRelease = release;
        onPull = pull;
        leverEnabled = true;
    }

    public void Disable()
    {
        onPress = null;
        onRelease = null;
        onPull = null;
        Release(false);
        leverEnabled = false;
    }

    public void ShowPrice(int option)
    {
        if (priceFreeObject != null)
            priceFreeObject.SetActive(option == 0);
        if (priceObject != null)
            priceObject.SetActive(option != 0);
        if (priceLabel != null)
            priceLabel.text = SlotMachineInfoManager.GetInstance().GetTicketValue((CommonDefine.SlotMachineTicketType)option)
                .ToString(CultureInfo.InvariantCulture);
    }
}
