using KorvaEngine;

// Closes its panel (and companions) a delay after the device back key (Escape) went down while
// the panel is shown and no panel animates.
public class BackKeyCloser : PanelCloser
{
    void Awake()
    {
        panel = GetComponent<PanelBase>();
        if (panel == null)
            panel = UITools.FindComponentUpwards<PanelBase>(gameObject);
    }

    void Update()
    {
        if (panel != null && !PanelManager.IsBlocking() && TouchInput.IsBackKeyDown() && panel.IsShown())
        {
            Debug.Log("popups: " + panel.name + " closes on the back key");
            Trigger();
        }
        CloseWhenDue();
    }
}
