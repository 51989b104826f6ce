using KorvaEngine;

// The panels of a received friend-match invitation: the invitation panel and its two companions,
// opened over the lobby while the invitation is pending.
public class InvitePanels : MonoBehaviour
{
    static InvitePanels sInstance;

    public PanelBase invitationPanel;
    public PanelBase firstCompanion;
    public PanelBase secondCompanion;

    // Null when the scene has none.
    public static InvitePanels GetInstance()
    {
        if (sInstance == null)
            sInstance = (InvitePanels)FindObjectOfType(typeof(InvitePanels));
        return sInstance;
    }

    void Awake()
    {
        sInstance = this;
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    public void Show()
    {
        if (invitationPanel == null)
        {
            Debug.LogError("InvitePanels: no invitation panel is set");
            return;
        }
        PanelManager.OpenPanel(invitationPanel, new[] { firstCompanion, secondCompanion });
    }

    public void CloseAll()
    {
        foreach (PanelBase panel in new[] { secondCompanion, firstCompanion, invitationPanel })
        {
            if (panel != null)
                panel.Close();
        }
    }

    public bool IsOpen()
    {
        return invitationPanel != null && invitationPanel.gameObject.activeSelf;
    }
}
