// Every data table's load, in the title's order once the set is in the cache: the text table
// first, as the grade and stage tables look their names up in it. Managers a scene may lack
// (hot deals, missions) load only where they exist.
public static class GameTables
{
    public static void LoadAll()
    {
        TextTable.GetInstance().Load();
        RandomTable.GetInstance().Load();
        AccountInfoManager.GetInstance().LoadTables();
        AccountRewardManager.GetInstance().LoadTables();
        AchievementInfoManager.GetInstance().LoadTables();
        BallInfoManager.GetInstance().LoadTables();
        if (HotDealManager.Instance != null)
            HotDealManager.Instance.LoadTables();
        HurdleInfoManager.GetInstance().LoadTables();
        RankManager.GetInstance().LoadTables();
        RandomTextTable.Load();
        GameConfig.GetInstance().LoadAll();
        ShopInfoManager.GetInstance().LoadTables();
        SlotMachineInfoManager.GetInstance().LoadTables();
        StageInfoManager.GetInstance().LoadTables();
        QuestionBoxTable.GetInstance().Load();
        MissionManager missions = MissionManager.GetInstance();
        if (missions != null)
            missions.LoadTables();
    }
}
