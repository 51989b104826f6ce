using KorvaEngine;

// The base of every screen and popup: opens and closes with an animation clip played forward or
// backward (deactivated once the closing clip has ended), is hidden and shown without animation
// while a higher panel level covers it, and gives subclasses five hooks.
public class PanelBase : GameBehaviour
{
    // Plays the open and close clips; the panel's own animation when left empty.
    public Animation animationTarget;
    // Played forward to open and backward by CloseReverse; empty: no animation.
    public string openClip;
    // Played forward to close and backward by OpenReverse; empty: no animation.
    public string closeClip;
    ActiveAnimation activeAnimation;

    // An opened panel deactivates itself as soon as its opening clip has ended.
    public bool autoClose;
    // Hiding without animation moves the panel far out of view.
    public bool parkWhenHidden;
    public Vector3 hiddenPosition = new Vector3(-100000f, 0f, 0f);
    bool openedOnce;
    // Closed with the release flag: the panel manager frees its level slot at once.
    bool releaseOnClose;
    // Deactivate when the current clip has ended.
    bool closing;
    bool closeAsked;
    bool animationResolved;
    bool cameraResolved;
    bool outsideUiCamera;
    bool shown;
    bool parked;
    Vector3 storedLocalPosition;
    bool anchorResolved;
    int anchorSide = (int)UIAnchor.Side.Center;

    // Covered by a panel of a higher level (after parking).
    public virtual void Hook1() { }
    // Visible again because the higher level closed; subclasses refresh their contents here.
    public virtual void OnPrepare() { }
    public virtual void OnClose() { }
    public virtual void OnOpen(bool firstTime) { }
    // Every frame while the panel's object is active.
    public virtual void OnUpdate() { }

    // Hands each button's clicks to onClick, for panels and their parts alike; a missing button
    // is skipped. Returns how many were missing.
    public static int ListenToClicks(UIEventListener.VoidDelegate onClick, params GameObject[] buttons)
    {
        int missing = 0;
        foreach (GameObject button in buttons)
        {
            if (button == null)
                ++missing;
            else
                UIEventListener.Get(button).onClick = onClick;
        }
        return missing;
    }

    public void Update()
    {
        if (closing && (activeAnimation == null || !activeAnimation.isPlaying))
            Deactivate();
        OnUpdate();
    }

    public bool Open()
    {
        Activate();
        closeAsked = false;
        PlayForward(openClip);
        closing = autoClose;
        OnOpen(!openedOnce);
        openedOnce = true;
        shown = true;
        return true;
    }

    public bool OpenReverse()
    {
        Activate();
        closeAsked = false;
        PlayReverse(closeClip);
        OnOpen(!openedOnce);
        openedOnce = true;
        return true;
    }

    public void Close() { CloseWith(false); }

    public void CloseWith(bool release)
    {
        if (!IsActiveSelf())
            return;
        PlayForward(closeClip);
        closing = true;
        closeAsked = true;
        releaseOnClose = release;
        OnClose();
    }

    public void CloseReverse() { CloseReverseWith(false); }

    public void CloseReverseWith(bool release)
    {
        if (!IsActiveSelf())
            return;
        PlayReverse(openClip);
        closing = true;
        closeAsked = true;
        releaseOnClose = release;
    }

    public void CloseImmediately()
    {
        OnClose();
        Deactivate();
    }

    public void ShowWithoutAnimation()
    {
        RestoreLocalPosition();
        OnPrepare();
        shown = true;
    }

    public void HideWithoutAnimation()
    {
        ParkHidden();
        Hook1();
        shown = false;
    }

    public bool IsAnimating() { return activeAnimation != null && activeAnimation.isPlaying; }
    public bool IsIdleOpen() { return IsActiveSelf() && !IsAnimating() && !closing; }
    public bool IsShown() { return shown; }
    public bool IsReleasing() { return releaseOnClose; }
    // Asked to close and not opened again since.
    public bool IsClosing() { return closeAsked; }

    // Panels not drawn by an orthographic (UI) camera stay where they are on every level.
    public bool IsOutsideUiCamera()
    {
        if (!cameraResolved)
        {
            Camera cam = UITools.FindComponentUpwards<Camera>(GetGameObject());
            outsideUiCamera = cam == null || !cam.orthographic;
            cameraResolved = true;
        }
        return outsideUiCamera;
    }

    // The side of the kit anchor above the panel; the centre without one.
    public int GetAnchorSide()
    {
        if (!anchorResolved)
        {
            UIAnchor anchor = UITools.FindComponentUpwards<UIAnchor>(GetGameObject());
            anchorSide = anchor != null ? (int)anchor.side : (int)UIAnchor.Side.Center;
            anchorResolved = true;
        }
        return anchorSide;
    }

    public Animation GetAnimationTarget()
    {
        if (!animationResolved)
        {
            if (animationTarget == null)
                animationTarget = GetAnimation();
            animationResolved = true;
        }
        return animationTarget;
    }

    void Activate()
    {
        SetActive(true);
        if (parked)
            RestoreLocalPosition();
    }

    void Deactivate()
    {
        closing = false;
        releaseOnClose = false;
        SetActive(false);
    }

    void PlayForward(string clipName) { Play(clipName, AnimationOrTween.Direction.Forward); }
    void PlayReverse(string clipName) { Play(clipName, AnimationOrTween.Direction.Reverse); }

    // Without a clip the step is immediate: a closing panel goes on the next frame.
    void Play(string clipName, AnimationOrTween.Direction direction)
    {
        Animation target = GetAnimationTarget();
        if (target != null && !string.IsNullOrEmpty(clipName))
            activeAnimation = ActiveAnimation.Play(target, clipName, direction);
        else
            activeAnimation = null;
    }

    void ParkHidden()
    {
        if (parked || !parkWhenHidden)
            return;
        storedLocalPosition = GetLocalPosition();
        SetLocalPosition(hiddenPosition);
        parked = true;
    }

    void RestoreLocalPosition()
    {
        if (!parked || !parkWhenHidden)
            return;
        SetLocalPosition(storedLocalPosition);
        parked = false;
    }
}
