// The game's shared enumerations. Tables, server messages and preferences carry the plain
// integers; a value without a member here is taken as it comes and selects nothing special.
public static class CommonDefine
{
    // The phase manager's phase ids; 4 to 9 are the in-game phases.
    public enum Phase
    {
        Boot = 0,
        Start = 1,
        Title = 2,
        Lobby = 3,
        MatchReady = 4,
        MatchPlay = 5,
        MatchResult = 6,
        StageReady = 7,
        StagePlay = 8,
        StageResult = 9,
        SlotMachine = 10,
        Roulette = 11,
    }

    // The kind of game being prepared.
    public enum GameMode
    {
        RandomMatch = 0,
        SecondMatch = 2,
        SlotOrRoulette = 3,
        FriendMatch = 4,
    }

    // The seven money ranges of the grade table; Grade6 is also the grade no range matches.
    public enum UserGrade
    {
        Grade0 = 0,
        Grade1 = 1,
        Grade2 = 2,
        Grade3 = 3,
        Grade4 = 4,
        Grade5 = 5,
        Grade6 = 6,
    }

    // Keys of the player's item counts.
    public enum InGameItem
    {
        BigBall = 4,
        LaneObject = 5,
        // Its count is always read as 0.
        None = 100,
    }

    public enum AchievementType
    {
        StrikeTotal = 0,
        SpareTotal = 1,
        StrikeStreak = 2,
        ScoreTotal = 3,
        Wins = 4,
        WinStreak = 5,
        TotalWinnings = 10,
        Shop = 12,
        BigBallUsed = 13,
        StageEvent1 = 14,
        StageEvent2 = 15,
        StageEvent3 = 16,
        StageEvent4 = 17,
        StageEvent5 = 18,
        StageEvent6 = 19,
        StageEvent7 = 20,
        ResultValue = 21,
        // Seen markers: the popup controller's marked popups and the shop's opening.
        MarkedPopupASeen = 27,
        MarkedPopupBSeen = 28,
        ShopOpened = 29,
        AchievementListOpened = 30,
        MarkedPopupCSeen = 33,
        MatchLost = 34,
        FriendMatchWon = 37,
        StageEvent8 = 38,
        StageEvent9 = 40,
        StageEvent10 = 41,
    }

    // Values come from the shop tables.
    public enum ProductType
    {
    }

    // Values come from the slot-machine tables.
    public enum SlotMachineTicketType
    {
    }

    // Keys of the account reward table; 4 to 9 are the invitation milestones.
    public enum RewardType
    {
        Invited3 = 4,
        Invited5 = 5,
        Invited10 = 6,
        Invited20 = 7,
        Invited30 = 8,
        Invited40 = 9,
        Sharing = 10,
    }

    public enum PeriodicRewardType
    {
        // Its step returns to 1 once its waiting time has passed.
        Timed = 0,
        SocialNetwork = 2,
        Stage = 3,
        MicroBlogLogin = 10,
        VideoOffer = 11,
    }

    // Values come from the reward tables.
    public enum RewardCostType
    {
    }

    public enum HotDealShowLocation
    {
        LobbyEntry = 0,
        AfterResult = 1,
        StageSelection = 2,
    }

    // Values come from the server's actor-change messages.
    public enum ChangeActorData
    {
    }

    // The kind number of reward and price records.
    public enum GoodsKind
    {
        Currency0 = 0,
        Money = 1,
        Currency2 = 2,
        // Id = the item, amount = the count.
        InGameItem = 3,
        // The record carries the ball id.
        Ball = 4,
    }
}
