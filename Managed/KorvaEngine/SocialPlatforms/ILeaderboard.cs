using System;

namespace KorvaEngine.SocialPlatforms
{
    // A leaderboard and the scores loaded from it.
    public interface ILeaderboard
    {
        void LoadScores(Action<bool> callback);
        bool loading { get; }
        string id { get; set; }
        IScore[] scores { get; }
    }
}
