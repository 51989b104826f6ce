using System.Collections;
using KorvaEngine;

// A friend in a list: picture, grade, name (their id when the label's font cannot print it) and
// where they come from, with a match-invitation button and two friend-request buttons.
public class FriendSlot : MonoBehaviour
{
    // The object's name: a grid sorting by name puts the friends of each state together.
    public const string NameFormat = "friend {0}{1} {2}";
    public const string MarkSet = "a";
    public const string MarkClear = "b";

    public UISprite gradeIcon;
    public UITexture picture;
    public UILabel nameLabel;
    public GameObject clearStateMark;
    public GameObject setStateMark;
    // One object for a friend from the game, two for one from the social network.
    public GameObject gameSourceObject;
    public GameObject socialSourceObject;
    public GameObject secondSocialSourceObject;
    public GameObject matchInviteButton;
    public GameObject firstRequestButton;
    public GameObject secondRequestButton;

    FriendEntry entry;

    public FriendEntry Entry { get { return entry; } }

    void Start()
    {
        PanelBase.ListenToClicks(OnClickButton, matchInviteButton, firstRequestButton, secondRequestButton);
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    public void SetEntry(FriendEntry friend)
    {
        entry = friend;
        if (friend == null)
            return;
        if (gradeIcon != null)
            gradeIcon.spriteName = AccountInfoManager.GetGradeIconName(friend.grade);
        bool social = friend.source == FriendEntry.SocialNetworkSource;
        if (social && picture != null && friend.pictureUserId.Length > 0)
        {
            UITexture widget = picture;
            SocialManager.GetInstance().GetPicture(friend.pictureUserId, (ok, texture) =>
            {
                if (ok && texture != null && widget != null)
                    widget.mainTexture = texture;
            });
        }
        SetActive(clearStateMark, !friend.secondState);
        SetActive(setStateMark, friend.secondState);
        SetActive(gameSourceObject, !social);
        SetActive(socialSourceObject, social);
        SetActive(secondSocialSourceObject, social);
        if (gameObject.activeInHierarchy)
            StartCoroutine(ShowNameWhenReady());
        Refresh(false, null);
    }

    // A friend in the first state can only take the second request; otherwise the invitation and
    // first request buttons follow the flag.
    public void Refresh(bool showButtons, FriendEntry replacement)
    {
        if (replacement != null)
            entry = replacement;
        if (entry == null)
            return;
        if (entry.firstState)
        {
            SetActive(matchInviteButton, false);
            SetActive(firstRequestButton, false);
            SetActive(secondRequestButton, true);
        }
        else
        {
            SetActive(matchInviteButton, showButtons);
            SetActive(firstRequestButton, showButtons);
            SetActive(secondRequestButton, false);
        }
        gameObject.name = string.Format(NameFormat, entry.secondState ? MarkSet : MarkClear,
                                        entry.firstState ? MarkSet : MarkClear, entry.id);
    }

    public IEnumerator ShowNameWhenReady()
    {
        while (entry != null && !entry.nameReady)
            yield return null;
        if (entry != null && nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, entry.displayName, entry.id);
    }

    void OnClickButton(GameObject clicked)
    {
        if (entry == null)
            return;
        if (clicked == matchInviteButton)
        {
            MatchInvite.GetInstance().SetOutgoing(entry.id, entry.number, entry.displayName, entry.pictureUserId,
                entry.grade.ToString(System.Globalization.CultureInfo.InvariantCulture));
            GameModeState.GetInstance().SetMode((int)CommonDefine.GameMode.FriendMatch);
            // The match-ready phase starts the invitation (request 3031) and shows the waiting screen.
            PhaseManager phases = PhaseManager.GetInstance();
            if (phases != null)
                phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
        }
        else if (clicked == firstRequestButton)
        {
            ServerConnectionManager.GetInstance().Request3029(entry.id);
        }
        else if (clicked == secondRequestButton)
        {
            ServerConnectionManager.GetInstance().Request3030(entry.id);
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
