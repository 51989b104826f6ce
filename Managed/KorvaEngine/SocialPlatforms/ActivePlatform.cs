using System.Runtime.Serialization;
using KorvaEngine.SocialPlatforms.GameCenter;

namespace KorvaEngine.SocialPlatforms
{
    // Holds the platform the Social facade forwards to; the default platform is made on first use.
    public static class ActivePlatform
    {
        static ISocialPlatform s_Instance;

        public static ISocialPlatform Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = SelectSocialPlatform();
                return s_Instance;
            }
            set { s_Instance = value; }
        }

        // A new default platform, not stored. It keeps its state in static fields, so an object
        // is made by allocation alone, without running a constructor.
        public static ISocialPlatform SelectSocialPlatform()
        {
            return (ISocialPlatform)FormatterServices.GetUninitializedObject(typeof(GameCenterPlatform));
        }
    }
}
