using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// One of the roulette wheel's ten pieces: a reward of kind 1, 2, 4 (a ball) or 5, on an even or
// odd background, turned to its place on the wheel.
public class PanelRoulettePiece : MonoBehaviour
{
    public const string NameFormat = "Piece{0}";

    public GameObject kind1Object;
    public GameObject kind4Object;
    public GameObject kind5Object;
    public GameObject kind2Object;
    public UILabel kind1AmountLabel;
    public UILabel kind5AmountLabel;
    public UILabel kind2AmountLabel;
    public UITexture ballPicture;
    public GameObject evenBackground;
    public GameObject oddBackground;

    CReward shown;

    public CReward GetShown() { return shown; }

    public void Init(CReward entry, int index)
    {
        if (evenBackground != null)
            evenBackground.SetActive(index % 2 == 0);
        if (oddBackground != null)
            oddBackground.SetActive(index % 2 == 1);
        Show(entry);
        transform.localRotation = Quaternion.AngleAxis(index * PanelRoulette.PieceDegrees, Vector3.back);
        gameObject.name = string.Format(CultureInfo.InvariantCulture, NameFormat, index);
    }

    public void Show(CReward entry)
    {
        shown = entry;
        int kind = entry != null ? (int)entry.rewardType : 0;
        ShowKind(kind1Object, kind4Object, kind5Object, kind2Object, kind);
        if (entry == null)
            return;
        switch (kind)
        {
            case 1:
                if (kind1AmountLabel != null)
                    kind1AmountLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, entry.amount);
                break;
            case 2:
                if (kind2AmountLabel != null)
                    kind2AmountLabel.text = entry.amount.ToString(CultureInfo.InvariantCulture);
                break;
            case 5:
                if (kind5AmountLabel != null)
                    kind5AmountLabel.text = entry.amount.ToString(CultureInfo.InvariantCulture);
                break;
            case 4:
                BallPicture.Show(ballPicture, entry.itemId);
                break;
        }
    }

    public static void ShowKind(GameObject kind1, GameObject kind4, GameObject kind5, GameObject kind2, int kind)
    {
        if (kind1 != null)
            kind1.SetActive(kind == 1);
        if (kind4 != null)
            kind4.SetActive(kind == 4);
        if (kind5 != null)
            kind5.SetActive(kind == 5);
        if (kind2 != null)
            kind2.SetActive(kind == 2);
    }
}
