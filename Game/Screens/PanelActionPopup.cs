using System;
using KorvaEngine;

// A one-button popup whose button runs the one action its opener set; a click with no action set
// does nothing.
public class PanelActionPopup : PanelBase
{
    public GameObject actionButton;

    Action action;

    void Start()
    {
        if (actionButton == null)
        {
            Debug.LogError(name + ": the action popup has no action button");
            return;
        }
        UIEventListener listener = UIEventListener.Get(actionButton);
        listener.onClick = (UIEventListener.VoidDelegate)Delegate.Combine(listener.onClick, new UIEventListener.VoidDelegate(OnClickAction));
    }

    // Replaces the action; null clears it.
    public void SetAction(Action replacement)
    {
        action = replacement;
    }

    void OnClickAction(GameObject clicked)
    {
        if (action != null)
            action();
    }
}
