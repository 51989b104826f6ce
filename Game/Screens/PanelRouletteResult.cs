using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The roulette's result: the reward's kind, its amount or ball, and a message naming it.
public class PanelRouletteResult : MonoBehaviour
{
    public const string AmountMessageKey = "RouletteWonAmount";
    public const string BallMessageKey = "RouletteWonBall";
    public const string Kind2MessageKey = "RouletteWonKind2";
    public const string Kind5MessageKey = "RouletteWonKind5";

    public GameObject kind1Object;
    public GameObject kind4Object;
    public GameObject kind5Object;
    public GameObject kind2Object;
    public UILabel kind1AmountLabel;
    public UILabel kind5AmountLabel;
    public UILabel kind2AmountLabel;
    public UITexture ballPicture;
    public UILabel messageLabel;
    public AudioClip[] clips = new AudioClip[0];

    public void Show(CReward entry)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && clips != null)
        {
            foreach (AudioClip clip in clips)
            {
                if (clip != null)
                    sound.PlayEffect(clip);
            }
        }
        int kind = entry != null ? (int)entry.rewardType : 0;
        PanelRoulettePiece.ShowKind(kind1Object, kind4Object, kind5Object, kind2Object, kind);
        if (entry == null)
            return;
        string message = null;
        switch (kind)
        {
            case 1:
                if (kind1AmountLabel != null)
                    kind1AmountLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, entry.amount);
                message = Localization.instance.Format(AmountMessageKey, entry.amount);
                break;
            case 4:
                BallPicture.Show(ballPicture, entry.itemId);
                BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(entry.itemId);
                message = Localization.instance.Format(BallMessageKey, ball != null ? ball.name : "");
                break;
            case 5:
                if (kind5AmountLabel != null)
                    kind5AmountLabel.text = entry.amount.ToString(CultureInfo.InvariantCulture);
                message = Localization.instance.Format(Kind5MessageKey, entry.amount);
                break;
            case 2:
                if (kind2AmountLabel != null)
                    kind2AmountLabel.text = entry.amount.ToString(CultureInfo.InvariantCulture);
                message = Localization.instance.Format(Kind2MessageKey, entry.amount);
                break;
        }
        if (message != null && messageLabel != null)
            messageLabel.text = message;
        Debug.Log("roulette: result shown, kind " + kind + ": " + (message ?? ""));
    }
}
