using System;

namespace KorvaEngine.SocialPlatforms
{
    // The local user's progress on one achievement, 0 to 100.
    public interface IAchievement
    {
        void ReportProgress(Action<bool> callback);
        string id { get; set; }
        double percentCompleted { get; set; }
        bool completed { get; }
    }
}
