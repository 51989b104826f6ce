using KorvaEngine;

// Buttons of one screen that open popups of another prefab (a button's panel is the entry of the
// same index, with the companion of that index when one is given): each click opens its popup on a
// new panel level, which a second click while the popup is up leaves as it is.
public class ScreenOpeners : MonoBehaviour
{
    public GameObject[] buttons = new GameObject[0];
    public PanelBase[] panels = new PanelBase[0];
    // May be shorter than the buttons, and hold nulls: no companion.
    public PanelBase[] companions = new PanelBase[0];

    void Start()
    {
        if (buttons.Length != panels.Length)
            Debug.LogError(name + ": " + buttons.Length + " buttons for " + panels.Length + " panels");
        for (int i = 0; i < buttons.Length && i < panels.Length; ++i)
        {
            PanelBase panel = panels[i];
            if (buttons[i] == null || panel == null)
            {
                Debug.LogError(name + ": opener " + i + " has no button or no panel");
                continue;
            }
            string opener = buttons[i].name;
            PanelBase[] with = PhasePanels.Companions(companions != null && i < companions.Length ? companions[i] : null);
            UIEventListener.Get(buttons[i]).onClick += clicked =>
            {
                Debug.Log("popups: " + panel.name + " opened by " + opener);
                PanelManager.ShowPanel(panel, with);
            };
        }
    }
}
