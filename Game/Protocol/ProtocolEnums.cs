// The protocol's enumerations travel as 32-bit integers and any value is accepted; only the
// values the game acts on are named.
namespace VMNetworkFrameworkCS
{
    public enum RankingType { None = -1 }
    public enum RankingStageType { }
    public enum RankingListType { }
    public enum RankingListResultType { }
    public enum RouletteResultType { }
    public enum RewardType { None = 0, Currency1 = 1, Currency2 = 2, Currency3 = 3, Ball = 4 }
    public enum RankingState { None = 0, Active = 1, NewSeason = 2 }
}

namespace VazmereCommon
{
    public enum eFriendType { }
}
