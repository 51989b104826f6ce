using System.Globalization;
using KorvaEngine;

// One owned item on the profile: its picture, downloaded through the request queue.
public class ProfileItemSlot : MonoBehaviour
{
    public const string NameFormat = "item{0:D8}";

    public UITexture picture;

    // Shows the item's downloaded picture (hidden until it comes) and orders the slot by the
    // item's sort value; returns the picture's request key.
    public string SetItem(AchievementInfo item)
    {
        string address = item.GetLocalizedText();
        if (picture != null)
            picture.gameObject.SetActive(false);
        WWWManager requests = WWWManager.GetInstance();
        if (requests != null)
            requests.RequestTexture(address, OnPicture);
        else
            Debug.LogWarning("profile: no request queue for the picture of item " + item.id);
        gameObject.name = string.Format(CultureInfo.InvariantCulture, NameFormat, -item.order);
        return WWWManager.MakeRequestKey(address);
    }

    public static bool ShowDownloaded(UITexture widget, WWWManager.WWWObject request)
    {
        WWW download = request != null ? request.GetWWW() : null;
        if (widget == null || download == null || !string.IsNullOrEmpty(download.error) || download.texture == null)
            return false;
        widget.gameObject.SetActive(true);
        widget.mainTexture = download.texture;
        return true;
    }

    void OnPicture(WWWManager.WWWObject request)
    {
        ShowDownloaded(picture, request);
    }
}
