using KorvaEngine;

// The popup of one notice image. A tap on the image, when the notice leads somewhere, hands the
// destination to the lobby, which carries it out when it next opens; the tap closes the popup.
public class PanelNotice : PanelBase
{
    public UITexture image;
    int destination = -1;

    public void SetNotice(Texture texture, int destination)
    {
        this.destination = destination;
        if (image != null)
            image.mainTexture = texture;
    }

    public int GetDestination() { return destination; }

    protected void OnClick()
    {
        Follow();
    }

    // The notice's destination to the lobby, when it has one; the popup closes either way.
    protected void Follow()
    {
        if (destination != -1)
            LobbyPhase.SetPendingAction(destination);
        Close();
    }
}
