using KorvaEngine;

// The reward of an account level as the level popups show it: the largest of the level's three
// amounts, in the first-reward box (a short or a long label by the text's length) when the first
// amount is set, in the other box when the second or third is. Both level popups hold one. The
// other box's kind objects (gold, chips, tickets) show the kind whose amount the text names, as
// the first box's face names gold.
public class LevelRewardView : GameBehaviour
{
    public const int ShortTextLength = 8;

    public GameObject firstRewardBox;
    public GameObject otherRewardBox;
    public UILabel shortRewardLabel;
    public UILabel longRewardLabel;
    public GameObject shortLabelFrame;
    public GameObject longLabelFrame;
    public UILabel otherRewardLabel;
    public GameObject[] otherRewardKinds = new GameObject[3];

    public void Show(int level, string textKey)
    {
        int a, b, c;
        AccountInfoManager.GetInstance().GetLevelRewards(level, out a, out b, out c);
        string text = Localization.instance.Format(textKey, Mathf.Max(a, Mathf.Max(b, c))) ?? "";
        if (a > 0)
        {
            SetActive(firstRewardBox, true);
            SetActive(otherRewardBox, false);
            bool fitsShort = text.Length <= ShortTextLength;
            SetText(shortRewardLabel, fitsShort ? text : "");
            SetText(longRewardLabel, fitsShort ? "" : text);
            SetActive(shortLabelFrame, fitsShort);
            SetActive(longLabelFrame, !fitsShort);
        }
        if (b > 0 || c > 0)
        {
            SetActive(firstRewardBox, false);
            SetActive(otherRewardBox, true);
            SetText(otherRewardLabel, text);
            // The text's amount is the largest; on a tie the earlier kind names it.
            int shown = a >= b && a >= c ? 0 : b >= c ? 1 : 2;
            if (otherRewardKinds != null)
            {
                for (int kind = 0; kind < otherRewardKinds.Length; kind++)
                    SetActive(otherRewardKinds[kind], kind == shown);
            }
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text;
    }
}
