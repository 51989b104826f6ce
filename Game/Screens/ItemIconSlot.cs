using System.Globalization;
using KorvaEngine;

// One completed item's picture in the profile's item row, downloaded to the file store; the slot
// is named by the item's order (negated) so that a sorting grid puts the later items first.
public class ItemIconSlot : MonoBehaviour
{
    public const string SlotNameFormat = "item{0:D6}";

    public UITexture itemPicture;

    AchievementInfo item;
    string requestKey;

    public AchievementInfo GetItem() { return item; }

    // The picture request's key, for cancelling it; null before SetItem.
    public string GetRequestKey() { return requestKey; }

    public void SetItem(AchievementInfo shown)
    {
        item = shown;
        if (shown == null)
            return;
        gameObject.name = string.Format(CultureInfo.InvariantCulture, SlotNameFormat, -shown.order);
        if (itemPicture != null)
            itemPicture.gameObject.SetActive(false);
        string address = shown.GetLocalizedText();
        requestKey = WWWManager.MakeRequestKey(address);
        if (!WWWManager.GetInstance().RequestTexture(address, OnPicture))
            Debug.LogWarning(name + ": the item's picture was not requested: " + address);
    }

    void OnPicture(WWWManager.WWWObject request)
    {
        if (this == null || itemPicture == null)
            return;
        if (request == null || !request.IsSuccess())
        {
            Debug.LogWarning(name + ": the item's picture did not download" + (request != null ? ": " + request.GetUrl() : ""));
            return;
        }
        itemPicture.mainTexture = request.GetTexture();
        itemPicture.gameObject.SetActive(true);
    }
}
