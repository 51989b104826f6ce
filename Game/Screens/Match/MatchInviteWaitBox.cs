using System.Globalization;
using KorvaEngine;

// Shown in a friend match while the invitation waits: the friend's picture and the seconds left
// until the invitation expires, with the waiting music.
public class MatchInviteWaitBox : GameBehaviour
{
    public UITexture friendPicture;
    public UILabel remainingLabel;
    public AudioClip waitingMusic;
    // The seconds left, put in.
    public string remainingFormat = "{0} s";
    int shownSeconds = -1;

    // The invitation the player sent, else the one accepted.
    static InviteInfo Friend(MatchInvite invite)
    {
        return invite.Partner ?? invite.Incoming;
    }

    // Whole seconds, never below 0.
    public static int RemainingSeconds(MatchInvite invite)
    {
        float left = invite.Partner != null ? invite.GetOutgoingRemaining() : invite.GetIncomingRemaining();
        return Mathf.Max(0, Mathf.CeilToInt(left));
    }

    public void Show()
    {
        SetActive(true);
        MatchInvite invite = MatchInvite.GetInstance();
        InviteInfo friend = Friend(invite);
        if (friend == null)
            return;
        if (friendPicture != null)
        {
            friendPicture.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
            if (!string.IsNullOrEmpty(friend.text2))
            {
                UITexture widget = friendPicture;
                SocialManager.GetInstance().GetPicture(friend.text2, (ok, texture) =>
                {
                    if (ok && texture != null && widget != null)
                        widget.mainTexture = texture;
                });
            }
        }
        ShowRemaining(invite);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && waitingMusic != null)
            sound.PlayMusic(waitingMusic, true);
    }

    void Update()
    {
        ShowRemaining(MatchInvite.GetInstance());
    }

    void ShowRemaining(MatchInvite invite)
    {
        int seconds = RemainingSeconds(invite);
        if (seconds == shownSeconds)
            return;
        shownSeconds = seconds;
        if (remainingLabel != null)
            remainingLabel.text = string.Format(CultureInfo.InvariantCulture, remainingFormat ?? "{0}", seconds);
    }

    public void Hide()
    {
        SetActive(false);
        StopMusic();
    }

    void StopMusic()
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && waitingMusic != null)
            sound.Stop(waitingMusic);
    }

    void OnDestroy()
    {
        StopMusic();
    }
}
