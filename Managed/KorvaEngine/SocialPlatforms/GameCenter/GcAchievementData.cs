using System;
using System.Runtime.InteropServices;

namespace KorvaEngine.SocialPlatforms.GameCenter
{
    // The local player's progress on an achievement as the engine hands it over; the layout is
    // shared with the engine. The date is whole seconds since 1970-01-01 00:00:00.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string Identifier;
        public double PercentCompleted;
        public int Completed;
        public int Hidden;
        public int LastReportedDate;

        public Achievement ToAchievement()
        {
            DateTime date = new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(LastReportedDate);
            return new Achievement(Identifier, PercentCompleted, Completed != 0, Hidden != 0, date);
        }
    }
}
