using KorvaEngine;

// Shown only on the start screen and only until the player's first login. Once hidden it no
// longer updates itself: whoever shows the start screen again calls Refresh.
public class StartPhaseMarker : GameBehaviour
{
    bool? lastShown;

    void OnEnable()
    {
        Refresh();
    }

    void Update()
    {
        Refresh();
    }

    public void Refresh()
    {
        PhaseManager phases = PhaseManager.GetInstance();
        bool show = PlayerData.GetInstance().awaitingFirstLogin && phases != null &&
                    phases.GetCurrentPhase() == (int)CommonDefine.Phase.Start;
        if (lastShown != show)
            Debug.Log("start marker: " + (show ? "shown" : "hidden"));
        lastShown = show;
        if (gameObject.activeSelf != show)
            gameObject.SetActive(show);
    }
}
