using System;
using KorvaEngine;

// A panel of the in-game menu chain (the menu button, the menu popup, the quit confirmation): its
// one button raises the action its opener assigned. The back key is left to the overlay.
public class InGameMenuPanel : PanelBase
{
    public GameObject actionButton;

    // Assigned, not subscribed, by the overlay on every opening.
    public Action onAction;

    void Start()
    {
        if (actionButton == null)
        {
            Debug.LogError(name + ": the menu panel has no action button");
            return;
        }
        UIEventListener.Get(actionButton).onClick = OnClickButton;
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked != actionButton)
            return;
        Action action = onAction;
        if (action != null)
            action();
    }
}
