using KorvaEngine;

// Closes its panel (and companions) a delay after the device back key (Escape) went down while
// the panel is shown and no panel animates. A popup whose way out does more than close (a "not
// today" that is remembered, a close button shown only after a while) names that button: the
// back key then clicks it while it is shown, as a tap would, and does nothing while it is hidden.
public class BackKeyCloser : PanelCloser
{
    public GameObject button;

    void Awake()
    {
        panel = GetComponent<PanelBase>();
        if (panel == null)
            panel = UITools.FindComponentUpwards<PanelBase>(gameObject);
    }

    void Update()
    {
        if (panel != null && !PanelManager.IsBlocking() && TouchInput.IsBackKeyDown() && panel.IsShown() &&
            (button == null || button.activeInHierarchy))
        {
            Debug.Log("popups: " + panel.name + " closes on the back key");
            if (button != null)
                button.SendMessage("OnClick", SendMessageOptions.DontRequireReceiver);
            else
                Trigger();
        }
        CloseWhenDue();
    }
}
