using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// One row of a ranking list: medal or position, grade and profile pictures, name, score and the
// own row's background; a tap opens the player's card. The other slot kinds of the ranking
// screens derive from it and differ in the has-data flag, the name and a league rank icon.
public class PanelPopupLeagueRankRankingSlot : MonoBehaviour
{
    // The grid sorts its rows by name: previous button, entries by position, own entry, next button.
    public const string EntryNameFormat = "1Entry{0:D6}";
    public const string OwnEntryName = "2Own";
    public const string Placeholder = "-";

    public UILabel positionLabel;
    public UITexture gradePicture;
    public UITexture profilePicture;
    public UILabel nameLabel;
    public UILabel scoreLabel;
    public GameObject button;
    public GameObject ownBackground;
    public GameObject otherBackground;
    public GameObject[] medals = new GameObject[3];
    // The league rank icon of the league kinds (set, kept hidden).
    public UISprite leagueRankIcon;

    protected CRankingUserData entry;
    protected PanelPlayerInfoPopup playerInfoPopup;
    bool pictureRequested;

    // The kinds whose page says whether a position is known.
    protected virtual bool HasDataFlag { get { return true; } }
    protected virtual bool NameWithFallback { get { return true; } }
    protected virtual bool ShowsLeagueRank { get { return false; } }

    public CRankingUserData GetEntry() { return entry; }

    protected void Start()
    {
        if (button != null)
            UIEventListener.Get(button).onClick = OnClick;
    }

    protected void Update()
    {
        RequestPicture();
    }

    public void SetData(CRankingUserData record, PanelPlayerInfoPopup popup)
    {
        SetData(record, true, popup);
    }

    public void SetData(CRankingUserData record, bool hasData, PanelPlayerInfoPopup popup)
    {
        pictureRequested = false;
        entry = record ?? new CRankingUserData();
        playerInfoPopup = popup;
        if (!HasDataFlag)
            hasData = true;
        ShowPosition(hasData);
        if (gradePicture != null)
            gradePicture.mainTexture = AccountInfoManager.GetInstance().LoadGradeAsset(entry.gradeName);
        if (nameLabel != null)
            nameLabel.text = NameWithFallback ? LabelHelper.TextOrFallback(nameLabel, entry.displayName, entry.fallbackName)
                                              : entry.displayName;
        if (scoreLabel != null)
            scoreLabel.text = WebRequestHelper.FormatShortNumber(entry.score, true);
        bool own = entry.userId == PlayerData.GetInstance().userId;
        if (ownBackground != null)
            ownBackground.SetActive(own);
        if (otherBackground != null)
            otherBackground.SetActive(!own);
        for (int k = 0; k < medals.Length; ++k)
        {
            if (medals[k] != null)
                medals[k].SetActive(entry.position == k + 1);
        }
        if (ShowsLeagueRank && leagueRankIcon != null)
        {
            leagueRankIcon.spriteName = RankManager.GetInstance().GetRankName(entry.rank);
            leagueRankIcon.gameObject.SetActive(false);
        }
        gameObject.name = hasData ? string.Format(CultureInfo.InvariantCulture, EntryNameFormat, entry.position) : OwnEntryName;
    }

    void ShowPosition(bool hasData)
    {
        if (positionLabel == null)
            return;
        int position = entry.position;
        if (!HasDataFlag)
        {
            positionLabel.gameObject.SetActive(position > 3);
            if (position > 3)
                positionLabel.text = position.ToString(CultureInfo.InvariantCulture);
            return;
        }
        bool medal = hasData && position >= 1 && position <= 3;
        positionLabel.gameObject.SetActive(!medal);
        if (medal)
            return;
        positionLabel.text = hasData && position > 3 ? position.ToString(CultureInfo.InvariantCulture) : Placeholder;
    }

    // Once a binding: the picture from the social network's cache or its download.
    public void RequestPicture()
    {
        if (pictureRequested || entry == null)
            return;
        pictureRequested = true;
        if (string.IsNullOrEmpty(entry.pictureId))
            return;
        SocialManager.GetInstance().GetPicture(entry.pictureId, OnPicture);
    }

    public void OnPicture(bool ok, Texture2D picture)
    {
        if (ok && profilePicture != null)
            profilePicture.mainTexture = picture;
    }

    public void OnClick(GameObject clicked)
    {
        if (clicked != button || entry == null || playerInfoPopup == null)
            return;
        playerInfoPopup.SetPlayer(entry);
        PanelManager.ShowPanel(playerInfoPopup);
    }
}
