using System;
using KorvaEngine;

// A prefab text with one button that runs its caller's callback; the popup does nothing else
// (its caller closes it).
public class PanelSingleActionPopup : PanelBase
{
    public GameObject button;

    Action callback;

    void Start()
    {
        if (button != null)
            UIEventListener.Get(button).onClick = OnClick;
    }

    public void SetCallback(Action action)
    {
        callback = action;
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == button && callback != null)
            callback();
    }
}
