using KorvaEngine;

// The announcement of a completed item (an achievement of the table): its text at once, its
// picture once the download of its address has delivered one. The achievement notifier opens it
// for each completed item in turn.
public class PanelItemNotice : PanelBase
{
    public UITexture pictureWidget;
    public UILabel textLabel;
    // The address of the picture this opening asked for: an earlier one's arriving late is not shown.
    string pictureKey;

    public void Show(AchievementInfo item)
    {
        if (pictureWidget != null)
            pictureWidget.gameObject.SetActive(false);
        string address = item.GetLocalizedText();
        pictureKey = WWWManager.MakeRequestKey(address);
        WWWManager requests = WWWManager.GetInstance();
        if (requests == null || !requests.RequestTexture(address, OnPicture))
            Debug.LogWarning(name + ": the item's picture was not requested: " + address);
        if (textLabel != null)
            textLabel.text = item.name;
        Debug.Log("item notice: " + item.id + " (" + item.name + ")");
        PanelManager.ShowPanel(this);
    }

    public override void OnClose()
    {
        Debug.Log("item notice: closed");
    }

    void OnPicture(WWWManager.WWWObject request)
    {
        if (this == null || !gameObject.activeSelf || request == null || request.GetKey() != pictureKey)
            return;
        if (!ProfileItemSlot.ShowDownloaded(pictureWidget, request))
            Debug.LogWarning(name + ": the item's picture did not download: " + request.GetUrl());
        else
            Debug.Log("item notice: picture " + pictureKey + " shown");
    }
}
