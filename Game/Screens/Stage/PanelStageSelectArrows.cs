using System;
using KorvaEngine;

// The stage-select screen's arrow buttons: a press steps at once and, held, again every 0.3 s.
public class PanelStageSelectArrows : PanelBase
{
    public const float RepeatSeconds = 0.3f;

    public GameObject leftArrow;
    public GameObject rightArrow;
    Action<bool> stepHandler;
    float nextRepeatTime;
    bool held;
    bool leftHeld;

    void Start()
    {
        foreach (GameObject arrow in new[] { leftArrow, rightArrow })
        {
            if (arrow == null)
                Debug.LogError(name + ": an arrow button is missing");
            else
                UIEventListener.Get(arrow).onPress = OnPress;
        }
    }

    public void SetStepHandler(Action<bool> handler) { stepHandler = handler; }
    public bool IsHeld() { return held; }

    public void OnPress(GameObject button, bool pressed)
    {
        if (button == leftArrow)
        {
            held = pressed;
            leftHeld = true;
        }
        else if (button == rightArrow)
        {
            held = pressed;
            leftHeld = false;
        }
        else
            return;
        Fire();
    }

    void Fire()
    {
        if (held && stepHandler != null)
            stepHandler(leftHeld);
        nextRepeatTime = GetTime() + RepeatSeconds;
    }

    public override void OnUpdate()
    {
        if (GetTime() > nextRepeatTime)
            Fire();
    }

    public void ShowLeft(bool show) { ShowArrow(leftArrow, show, true); }
    public void ShowRight(bool show) { ShowArrow(rightArrow, show, false); }

    // Hiding the held arrow ends the hold: the button gets no release.
    void ShowArrow(GameObject arrow, bool show, bool left)
    {
        if (arrow == null)
            return;
        if (arrow.activeSelf != show)
            arrow.SetActive(show);
        if (!show && held && leftHeld == left)
            held = false;
    }

    public void Release() { held = false; }
}
