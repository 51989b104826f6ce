using System;
using System.Runtime.InteropServices;

namespace KorvaEngine.SocialPlatforms.GameCenter
{
    // A score as the engine hands it over; the layout is shared with the engine. The value comes
    // in two 32-bit halves, the date as whole seconds since 1970-01-01 00:00:00.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string Category;
        public int ValueLow;
        public int ValueHigh;
        public int Date;
        public string FormattedValue;
        public string PlayerID;
        public int Rank;

        public Score ToScore()
        {
            long value = ((long)ValueHigh << 32) + (uint)ValueLow;
            DateTime date = new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(Date);
            return new Score(Category, value, PlayerID, date, FormattedValue, Rank);
        }
    }
}
