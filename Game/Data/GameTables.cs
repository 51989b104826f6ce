// Every data table's load, in the title's order once the set is in the cache: the text table
// first, as the grade and stage tables look their names up in it.
public static class GameTables
{
    public static void LoadAll()
    {
        TextTable.GetInstance().Load();
        RandomTextTable.Load();
        AccountInfoManager.GetInstance().LoadTables();
        AccountRewardManager.GetInstance().LoadTables();
        AchievementInfoManager.GetInstance().LoadTables();
        BallInfoManager.GetInstance().LoadTables();
        HurdleInfoManager.GetInstance().LoadTables();
        RankManager.GetInstance().LoadTables();
        RandomTable.GetInstance().Load();
        GameConfig.GetInstance().LoadAll();
        ShopInfoManager.GetInstance().LoadTables();
        SlotMachineInfoManager.GetInstance().LoadTables();
        StageInfoManager.GetInstance().LoadTables();
        QuestionBoxTable.GetInstance().Load();
    }
}
