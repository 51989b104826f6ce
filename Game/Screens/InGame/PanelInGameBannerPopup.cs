using KorvaEngine;

// A board of the local players' rows shown with the banner advertisement, which goes again with
// the popup.
public class PanelInGameBannerPopup : PanelBase
{
    public MatchBoardView boardView;

    static Adlet Banner()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetAdlet() : null;
    }

    public override void OnOpen(bool firstTime)
    {
        Adlet banner = Banner();
        if (banner != null)
            banner.ShowBanner();
        else
            Debug.LogWarning("PanelInGameBannerPopup: no plugin manager shows the banner");
        ShowLocalPlayers();
    }

    public void ShowLocalPlayers()
    {
        if (boardView == null)
            return;
        boardView.ClearLocalPlayers();
        TurnController turns = TurnController.Instance;
        if (turns == null)
            return;
        foreach (GameSession player in turns.GetPlayers())
        {
            if (player.IsLocalPlayerTurn())
                boardView.FillLocalPlayer(player);
        }
    }

    public void HideBanner()
    {
        Adlet banner = Banner();
        if (banner != null)
            banner.HideBanner();
    }

    void OnDisable()
    {
        HideBanner();
    }
}
