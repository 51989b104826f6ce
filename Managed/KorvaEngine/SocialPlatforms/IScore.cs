using System;

namespace KorvaEngine.SocialPlatforms
{
    // One score on a leaderboard.
    public interface IScore
    {
        void ReportScore(Action<bool> callback);
        string leaderboardID { get; set; }
        long value { get; set; }
        string userID { get; }
        int rank { get; }
    }
}
