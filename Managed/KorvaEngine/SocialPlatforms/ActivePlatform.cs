using System;
using System.Runtime.Serialization;

namespace KorvaEngine.SocialPlatforms
{
    // Holds the platform the Social facade forwards to; the default platform is made on first use.
    public static class ActivePlatform
    {
        const string kDefaultPlatform = "KorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform";

        static ISocialPlatform s_Instance;

        // Null only when the module has no default platform.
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
        static ISocialPlatform SelectSocialPlatform()
        {
            Type platform = typeof(ActivePlatform).Assembly.GetType(kDefaultPlatform);
            if (platform == null)
                return null;
            return (ISocialPlatform)FormatterServices.GetUninitializedObject(platform);
        }
    }
}
