using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The back of a match slot: frame count, prize and the stage's level range.
public class PanelStageSelectLevelBadge : GameBehaviour
{
    public const string FrameCountFormatKey = "StageFrameCount";
    public const string FirstCaptionKey = "StageBadgeFrames";
    public const string SecondCaptionKey = "StageBadgePrize";
    public const string LevelFormatKey = "StageBadgeLevel";
    public const string RangeSeparator = " - ";

    public UILabel frameCountLabel;
    public UILabel firstCaptionLabel;
    public UILabel prizeLabel;
    public UILabel secondCaptionLabel;
    public UILabel rangeLabel;
    public Vector3 localScale = new Vector3(0f, 1f, 1f);

    public void Set(StageInfo row)
    {
        Localization texts = Localization.instance;
        if (frameCountLabel != null)
            frameCountLabel.text = texts.Format(FrameCountFormatKey, StageRules.FrameCount(row));
        if (firstCaptionLabel != null)
            firstCaptionLabel.text = texts.Get(FirstCaptionKey);
        if (prizeLabel != null)
            prizeLabel.text = DisplayUtil.FormatAmount(StageRules.Prize(row));
        if (secondCaptionLabel != null)
            secondCaptionLabel.text = texts.Get(SecondCaptionKey);
        if (rangeLabel != null)
        {
            // The account tables name no grade per level: the range's ends by their level numbers.
            var ends = new List<string>();
            foreach (int level in new[] { row.lowestLevel, row.highestLevel })
                ends.Add(texts.Format(LevelFormatKey, level.ToString(CultureInfo.InvariantCulture)));
            rangeLabel.text = row.lowestLevel == row.highestLevel ? ends[0] : string.Join(RangeSeparator, ends.ToArray());
        }
        GetTransform().localScale = localScale;
    }
}
