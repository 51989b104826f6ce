using KorvaEngine;

// What the stage screens share about a stage row: its schedule, its entry fee and who may pay it,
// the level range, the hot deals that come before entering, the server's weekday and the shown
// player count.
//
// The stage table's columns as these screens read them: value3 the display order, value1 the
// ranking-score selector, requiredBalance the stake, amount2 the prize, serverValue the player
// count, durationValue the frame count, flag1 and flag2 the badges, flag3 video entry allowed.
// The mode table's seven flags are the weekly schedule (Monday to Saturday, then Sunday), and an
// entry fee's count is the currency it is paid in.
public static class StageRules
{
    // Below this the real count is not shown but a made-up one.
    public const int ShownCountThreshold = 500;
    public const int MadeUpCountMin = 50;
    public const int MadeUpCountMax = 499;
    public const string PlayerCountFormatKey = "StagePlayerCount";
    public const string LevelTooHighTitleKey = "StageLevelTooHighTitle";
    public const string LevelTooHighTextKey = "StageLevelTooHigh";
    public const string LevelRequiredTitleKey = "StageLevelRequiredTitle";
    public const string LevelRequiredTextKey = "StageLevelRequired";

    public static int DisplayOrder(StageInfo row) { return row.value3; }
    public static int RankingSelector(StageInfo row) { return row.value1; }
    public static long Stake(StageInfo row) { return row.requiredBalance; }
    public static long Prize(StageInfo row) { return row.amount2; }
    public static int PlayerCount(StageInfo row) { return row.serverValue; }
    public static int FrameCount(StageInfo row) { return row.durationValue; }
    public static bool VideoEntryAllowed(StageInfo row) { return row.flag3; }

    // 0 is Sunday.
    public static bool IsOpenOnDay(int stageId, int weekday)
    {
        return StageInfoManager.GetInstance().IsModeAllowed(stageId, weekday);
    }

    // Days since 0001-01-01 plus one, by seven: 0 Sunday, 1 Monday ... 6 Saturday.
    public static int ServerWeekday()
    {
        return ServerConnectionManager.GetInstance().GetServerDayOfWeek();
    }

    // The fee tier grows with the stage's plays.
    public static int GetFeeIndex(int stageId)
    {
        return StageSelection.GetPlayCount(stageId);
    }

    // None when the stage has no fee options.
    public static SingleStageEntryFeeInfo GetEntryOption(int stageId)
    {
        return StageInfoManager.GetInstance().GetEntryFee(stageId, GetFeeIndex(stageId) + 1);
    }

    public static int FeeType(SingleStageEntryFeeInfo option) { return option.count; }

    // Currency 0 is the first balance, currency 1 the chips a stake is taken from.
    public static long Balance(int feeType)
    {
        PlayerData player = PlayerData.GetInstance();
        return feeType == 0 ? player.currency0 : player.money;
    }

    public static long ExperienceTotal() { return PlayerData.GetInstance().money; }
    public static int PlayerLevel() { return PlayerData.GetInstance().level; }

    // A stage without fee options cannot be paid for.
    public static bool CanPay(SingleStageEntryFeeInfo option)
    {
        return option != null && Balance(FeeType(option)) >= option.amount;
    }

    // The shop's page of the fee's currency.
    public static void OpenCurrencyShop(int feeType)
    {
        ShopManager.OpenCurrencyShop(feeType);
    }

    public static bool IsLevelAllowed(StageInfo row, bool waiveMaximum)
    {
        int level = PlayerLevel();
        return level >= row.lowestLevel && (waiveMaximum || level <= row.highestLevel);
    }

    // Opens the popup that says why the level does not fit, with the refusal sound.
    public static void RefuseLevel(StageInfo row, AudioClip sound)
    {
        PopupController popups = PopupController.GetInstance();
        Localization texts = Localization.instance;
        if (PlayerLevel() > row.highestLevel)
            popups.ShowMessageWithTexts(texts.Get(LevelTooHighTitleKey), texts.Format(LevelTooHighTextKey, row.name), null);
        else
            popups.ShowMessageWithTexts(texts.Get(LevelRequiredTitleKey), texts.Format(LevelRequiredTextKey, row.lowestLevel), null);
        SoundManager.PlayOnce(sound);
        Debug.Log("stage select: level " + PlayerLevel() + " refused on stage " + row.id);
    }

    // True when offers of the stage were queued: their popup comes instead of entering.
    public static bool QueueHotDeals(int stageId)
    {
        HotDealManager deals = HotDealManager.Instance;
        if (deals == null)
            return false;
        int queued = deals.QueueStageDeals(stageId);
        if (queued > 0)
            Debug.Log("stage select: " + queued + " hot deals queued for stage " + stageId);
        return queued > 0;
    }

    // The player count a stage shows: from 500 the row's count; below it a made-up number from 50
    // to 499, drawn again only when the row's count changes and the same on the stage's slot and
    // on its entry popup.
    public static int ShownPlayerCount(StageInfo row)
    {
        int count = PlayerCount(row);
        StageSelection selection = StageSelection.GetInstance();
        int shown;
        if (selection.TryGetShownPlayerCount(row.id, count, out shown))
            return shown;
        shown = count < ShownCountThreshold ? Random.Range(MadeUpCountMin, MadeUpCountMax + 1) : count;
        selection.KeepShownPlayerCount(row.id, count, shown);
        return shown;
    }

    // Shows the row's player count when it changed since the cached one.
    public static void ShowPlayerCount(StageInfo row, UILabel label, ref int cached, ref int shown)
    {
        int count = PlayerCount(row);
        if (count == cached)
            return;
        cached = count;
        shown = ShownPlayerCount(row);
        if (label != null)
            label.text = Localization.instance.Format(PlayerCountFormatKey, shown);
    }
}
