using KorvaEngine;

// The too-low face of a match slot: the minimum level's mark and the experience at which that
// level begins, at least the stage's stake.
public class PanelStageSelectLevelMark : GameBehaviour
{
    public const string ExperienceFormatKey = "StageExperienceNeeded";
    public UISprite levelMark;
    // The level-mark sprite's name, the level put in.
    public string markSpriteFormat = "level_mark_{0}";
    public UILabel experienceLabel;

    long shownExperience;

    public long GetShownExperience() { return shownExperience; }

    public void Set(StageInfo row)
    {
        if (levelMark != null)
            levelMark.spriteName = string.Format(System.Globalization.CultureInfo.InvariantCulture, markSpriteFormat, row.lowestLevel);
        // Compared in single precision, as the stake and the level's experience are shown.
        float needed = Mathf.Max((float)AccountInfoManager.GetInstance().GetLevelExperience(row.lowestLevel), (float)StageRules.Stake(row));
        shownExperience = (long)needed;
        if (experienceLabel != null)
            experienceLabel.text = Localization.instance.Format(ExperienceFormatKey, shownExperience.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }
}
