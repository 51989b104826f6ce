using System.Globalization;
using KorvaEngine;

// Another user's profile: grade, picture (the default one until the social picture comes), level
// with its experience gauge, name, rank medal for places 1 to 3 or the rank text, and a record line.
public class PanelUserProfile : PanelBase
{
    public const string NameFormatKey = "UserProfileName";
    public const string RecordFormatKey = "UserProfileRecord";
    public const string RankFormatKey = "UserProfileRank";

    // The user shown: what a ranking list's entry gives.
    public class UserRecord
    {
        public int grade;
        public string pictureId = "";
        public string name = "";
        public int rank;
        public long recordValue;
        public int recordCount;
        public short level;
        public int experience;
    }

    public UISprite grade;
    public UITexture picture;
    public UILabel levelLabel;
    public UISprite experienceGauge;
    // Printed as sent: another player's name is not markup.
    public UILabel nameLabel;
    // Medals of ranks 1, 2 and 3.
    public GameObject[] medals = new GameObject[3];
    public UILabel medalRankLabel;
    public UILabel rankLabel;
    public UILabel recordLabel;

    public UserRecord user;

    public void SetUser(UserRecord record)
    {
        user = record;
    }

    public override void OnOpen(bool firstTime)
    {
        if (user == null)
        {
            Debug.LogError(name + ": opened without a user to show");
            return;
        }
        ShowUser();
        ShowRank();
        ShowRecord();
    }

    public void ShowUser()
    {
        if (picture != null)
            picture.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        if (!string.IsNullOrEmpty(user.pictureId))
        {
            UserRecord asked = user;
            SocialManager.GetInstance().GetPicture(user.pictureId, (ok, texture) =>
            {
                // The popup may be gone, or show someone else, when the picture comes.
                if (ok && texture != null && this != null && picture != null && user == asked)
                    picture.mainTexture = texture;
            });
        }
        if (levelLabel != null)
            levelLabel.text = user.level.ToString(CultureInfo.InvariantCulture);
        if (experienceGauge != null)
            experienceGauge.fillAmount = PanelLobbyStatus.ExperienceFraction(user.experience,
                                                                             AccountInfoManager.GetInstance().GetLevelValue(user.level));
        if (nameLabel != null)
            nameLabel.text = Localization.instance.Format(NameFormatKey, user.name);
        if (grade != null)
            grade.spriteName = AccountInfoManager.GetGradeIconName(user.grade);
    }

    public void ShowRank()
    {
        int rank = user.rank;
        for (int k = 0; k < medals.Length; ++k)
        {
            if (medals[k] != null)
                medals[k].SetActive(rank == k + 1);
        }
        bool medal = rank >= 1 && rank <= 3;
        // Ranks 1 to 3 have texts of their own, the others the rank format.
        string text = WebRequestHelper.GetPlaceText(rank, RankFormatKey);
        if (medalRankLabel != null)
        {
            medalRankLabel.gameObject.SetActive(medal);
            medalRankLabel.text = text;
        }
        if (rankLabel != null)
        {
            rankLabel.gameObject.SetActive(!medal);
            rankLabel.text = text;
        }
    }

    public void ShowRecord()
    {
        if (recordLabel != null)
            recordLabel.text = Localization.instance.Format(RecordFormatKey, user.recordValue, user.recordCount);
    }
}
