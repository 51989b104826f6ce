using KorvaEngine;

// The totals of the rewards just gained from question boxes, one per reward type 0 to 3.
public class PanelQuestionBoxResult : PanelBase
{
    public const string TotalFormatKey = "QuestionBoxTotal";
    public const int TypeCount = 4;

    // Reward types 0, 1, 2 and 3, in that order.
    public UILabel[] totalLabels = new UILabel[TypeCount];

    // Per reward type 0 to 3, the sum of the entries' amounts; entries of other types are left out.
    public static long[] Totals(QuestionBoxReward[] rewards)
    {
        var totals = new long[TypeCount];
        foreach (QuestionBoxReward reward in rewards)
        {
            if (reward == null || reward.info == null)
                continue;
            int type = reward.info.value1;
            if (type >= 0 && type < TypeCount)
                totals[type] += reward.info.amount;
        }
        return totals;
    }

    public override void OnOpen(bool firstTime)
    {
        QuestionBoxController boxes = QuestionBoxController.GetInstance();
        QuestionBoxReward[] rewards = boxes != null ? boxes.Open() : new QuestionBoxReward[0];
        if (rewards.Length == 0)
        {
            CloseImmediately();
            return;
        }
        long[] totals = Totals(rewards);
        Localization texts = Localization.instance;
        for (int type = 0; type < TypeCount && totalLabels != null && type < totalLabels.Length; ++type)
        {
            if (totalLabels[type] != null)
                totalLabels[type].text = texts.Format(TotalFormatKey, totals[type]);
        }
    }
}
