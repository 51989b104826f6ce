using System.Runtime.InteropServices;

namespace KorvaEngine.SocialPlatforms.GameCenter
{
    // An achievement description as the engine hands it over; the layout is shared with the engine.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string Identifier;
        public string Title;
        public Texture2D Image;
        public string AchievedDescription;
        public string UnachievedDescription;
        public int Hidden;
        public int Points;

        public AchievementDescription ToAchievementDescription()
        {
            return new AchievementDescription(Identifier, Title, Image, AchievedDescription, UnachievedDescription,
                                              Hidden != 0, Points);
        }
    }
}
