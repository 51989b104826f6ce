using KorvaEngine;

// A picture banner from the web: the picture downloads as the banner opens; a tap on it closes the
// banner, opens its link in the browser and reports the visit.
public class PanelWebBanner : PanelBase
{
    public UITexture picture;
    public GameObject bannerButton;

    string pictureAddress = "";
    string linkAddress = "";
    // The picture this opening asked for: an earlier opening's arriving late is not shown.
    string pictureKey;

    public void SetAddresses(string picture, string link)
    {
        pictureAddress = picture ?? "";
        linkAddress = link ?? "";
    }

    void Start()
    {
        if (ListenToClicks(OnClickBanner, bannerButton) > 0)
            Debug.LogError(name + ": the web banner has no banner button");
    }

    public override void OnOpen(bool firstTime)
    {
        // Shown once its picture has come: a widget drawn before it has its texture keeps drawing none.
        if (picture != null)
            picture.gameObject.SetActive(false);
        Debug.Log("web banner: " + pictureAddress + " links to " + linkAddress);
        pictureKey = WWWManager.MakeRequestKey(pictureAddress);
        if (pictureAddress.Length == 0 || !WWWManager.GetInstance().RequestTexture(pictureAddress, OnPicture))
            Debug.LogWarning(name + ": the banner's picture was not requested: " + pictureAddress);
    }

    void OnPicture(WWWManager.WWWObject request)
    {
        if (this == null || !gameObject.activeSelf || request == null || request.GetKey() != pictureKey)
            return;
        Texture2D texture = request.IsSuccess() ? request.GetTexture() : null;
        if (picture == null || texture == null)
        {
            Debug.LogWarning(name + ": the banner's picture did not download: " + request.GetUrl());
            return;
        }
        picture.mainTexture = texture;
        picture.gameObject.SetActive(true);
        Debug.Log("web banner: picture " + texture.width + "x" + texture.height);
    }

    void OnClickBanner(GameObject clicked)
    {
        // A banner without a link only closes: the browser would be opened on nothing.
        Close();
        if (linkAddress.Length == 0)
        {
            Debug.LogWarning(name + ": the banner has no link to open");
            return;
        }
        Application.OpenURL(linkAddress);
        WebRequestHelper.GetInstance().RequestUserProfile((int)WebRequestHelper.ProfileReportType.Screen);
    }
}
